/*
 * Keeps what opening a picture found, and the one bitmap the object owns, freed when replaced or
 * when the object is destroyed.
 */
#include "PIsm.h"

#include <new>

#include "Dib.h"

void* PIsm::operator new(std::size_t size) { return ::operator new(size); }

void PIsm::operator delete(void* object) { ::operator delete(object); }

PIsm::PIsm() = default;

PIsm::~PIsm() { ISM_DeleteDIB(m_hDib); }

void PIsm::InitialUpdate() {}

HANDLE PIsm::GetDIB() const { return m_hDib; }

void PIsm::SetSource(std::string path, int width, int height, std::wstring type) {
    m_path = std::move(path);
    m_nWidth = width;
    m_nHeight = height;
    m_type = std::move(type);
}

void PIsm::SetDIB(HDIB dib) {
    // Without this, passing the bitmap already held would free it and keep a dangling handle.
    if (dib == m_hDib) {
        return;
    }
    ISM_DeleteDIB(m_hDib);
    m_hDib = dib;
}
