// PIsm: the imaging library's image object. It names a picture file that was opened into it
// (its path and stored size, read from the file's header) and holds the object's bitmap, a
// thumbnail of the picture, which it owns and releases with itself.
//
// Objects are made with the class's own allocation and destroyed through the virtual
// destructor, so memory is taken and given back by this library whoever holds the object.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "StatedResolution.h"
#include "platform/win32/WinTypes.h"

class PIsm {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* object);

    PIsm();
    virtual ~PIsm();
    PIsm(const PIsm&) = delete;
    PIsm& operator=(const PIsm&) = delete;

    // A hook for the object's owner once it is filled; does nothing here.
    virtual void InitialUpdate();

    // The object's bitmap (an HDIB), or null; owned by the object.
    HANDLE GetDIB() const;

    // For the imaging operations (ImageOps.h).
    // The picture file now in the object: its Linux path, stored size and format's name.
    void SetSource(std::string path, int width, int height, std::wstring type);
    bool IsOpen() const { return !m_path.empty(); }
    const std::string& SourcePath() const { return m_path; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const std::wstring& Type() const { return m_type; }
    // The resolution the file states, read with its header; nullopt when it states none.
    void SetStatedResolution(std::optional<PelsPerMeter> stated) { m_stated = stated; }
    const std::optional<PelsPerMeter>& StatedResolution() const { return m_stated; }
    // Takes the bitmap, releasing the one held before.
    void SetDIB(HDIB dib);

private:
    std::string m_path;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::wstring m_type;
    std::optional<PelsPerMeter> m_stated;
    HDIB m_hDib = nullptr;
};
