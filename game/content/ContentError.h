// ContentError — why song content could not be turned into notes: bad ciphertext, a broken MIDI file, a note-off
// with nothing to close. Thrown inside the content code and caught by whoever loads the content.
#pragma once
#include <stdexcept>
#include <string>

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}

    // The whole reason on one line, cause included; what() alone may be only the headline.
    virtual std::string Describe() const { return what(); }
};

// The reader's one failure: what() is always "Midi Failed to Load!", Cause() the first thing that went wrong.
class MidiLoadError : public ContentError {
public:
    explicit MidiLoadError(std::string cause) : ContentError("Midi Failed to Load!"), mCause(std::move(cause)) {}

    const std::string& Cause() const { return mCause; }
    std::string Describe() const override { return std::string(what()) + " (" + mCause + ")"; }

private:
    std::string mCause;
};
