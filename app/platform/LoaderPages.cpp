#include "app/platform/LoaderPages.h"

#include <cstdlib>
#if defined(__linux__) && !defined(__ANDROID__) && defined(__GLIBC__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>

namespace {

// A library whose code the loader patched (text relocations) holds private, changed copies of those pages:
// unmapped, they would come back unpatched.
bool PatchesItsCode(const dl_phdr_info& info)
{
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        const auto* d = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
        for (; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

int ReleaseObject(dl_phdr_info* info, size_t, void* released)
{
    // The executable and the kernel's vDSO have no name: the one is small, the other no file's copy.
    if (!info->dlpi_name || !*info->dlpi_name || std::strncmp(info->dlpi_name, "linux-", 6) == 0) return 0;
    if (PatchesItsCode(*info)) return 0;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& p = info->dlpi_phdr[i];
        // Writable segments (data, and the relocated pointers made read-only after loading) hold the
        // library's own changes: never those.
        if (p.p_type != PT_LOAD || (p.p_flags & PF_W)) continue;
        // Whole pages only: a page shared with a writable segment belongs to it.
        const uintptr_t begin = (info->dlpi_addr + p.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t end = (info->dlpi_addr + p.p_vaddr + p.p_filesz) & ~(page - 1);
        if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0)
            *static_cast<size_t*>(released) += end - begin;
    }
    return 0;
}

} // namespace

size_t LoaderPages::ReleaseStartupPages()
{
    if (const char* keep = std::getenv("TUMBLEROO_KEEP_LIBRARY_PAGES"); keep && *keep && *keep != '0') return 0;
    size_t released = 0;
    dl_iterate_phdr(ReleaseObject, &released);
    return released;
}

#else

size_t LoaderPages::ReleaseStartupPages() { return 0; }

#endif
