# Helpers for the layered libraries.
#
# Every layer below app/ is compiled with a folder of stand-in SDL, GL, EGL and epoxy headers first on its
# include path; each stand-in is an #error. Including a window or graphics header outside app/ therefore fails
# the build instead of relying on review.

set(TUMBLEROO_POISON_DIR "${CMAKE_BINARY_DIR}/poisoned-headers")
foreach(header IN ITEMS SDL.h SDL2/SDL.h SDL2/SDL_opengl.h SDL2/SDL_audio.h SDL2/SDL_video.h SDL2/SDL_events.h
                       GL/gl.h GL/glext.h GLES2/gl2.h GLES3/gl3.h EGL/egl.h epoxy/gl.h epoxy/egl.h epoxy/glx.h)
    file(WRITE "${TUMBLEROO_POISON_DIR}/${header}"
         "#error \"${header} may only be included from app/: the layers below it never see the platform\"\n")
endforeach()

# tumbleroo_layer(NAME DIR) — a static library of every .cpp under DIR, its headers reached as "DIR/...".
function(tumbleroo_layer name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} BEFORE PRIVATE "${TUMBLEROO_POISON_DIR}")
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
endfunction()
