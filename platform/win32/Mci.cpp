#include "Mci.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>

#include "DriveNamespace.h"
#include "MediaDevices.h"

namespace {

struct ErrorText {
    MCIERROR code;
    const wchar_t* text;
};
constexpr ErrorText kErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID,
     L"Nothing was recorded: the recording device could not be opened."},
    {MCIERR_UNRECOGNIZED_COMMAND, L"The device does not know this command."},
    {MCIERR_INVALID_DEVICE_NAME, L"No device of this type is installed."},
    {MCIERR_UNSUPPORTED_FUNCTION, L"The device cannot carry out this command."},
    {MCIERR_MISSING_PARAMETER, L"The command lacks a parameter it needs."},
    {MCIERR_WAVE_INPUTSUNAVAILABLE,
     L"No sound input is available to record from. Connect a microphone, or name a WAV file "
     L"to record from as the capture source (%s), then try again."},
};

std::set<MCIDEVICEID>& OpenDevices() {
    static std::set<MCIDEVICEID> devices;
    return devices;
}

MCIERROR Open(DWORD_PTR flags, MCI_OPEN_PARMSW* parms) {
    if (parms == nullptr || (flags & MCI_OPEN_TYPE) == 0) {
        return MCIERR_MISSING_PARAMETER;
    }
    if (parms->lpstrDeviceType == nullptr ||
        !win32::EqualsNoCase(parms->lpstrDeviceType, L"waveaudio")) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    if (!win32::MediaDevices::Instance().HasCaptureDevice()) {
        return MCIERR_WAVE_INPUTSUNAVAILABLE;
    }
    static MCIDEVICEID next = 0;
    parms->wDeviceID = ++next;
    OpenDevices().insert(parms->wDeviceID);
    return 0;
}

}  // namespace

MCIERROR mciSendCommandW(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) {
    if (message == MCI_OPEN) {
        return Open(flags, reinterpret_cast<MCI_OPEN_PARMSW*>(params));
    }
    if (OpenDevices().count(device) == 0) {
        return MCIERR_INVALID_DEVICE_ID;
    }
    switch (message) {
        case MCI_RECORD:
        case MCI_STOP:
            return 0;
        case MCI_CLOSE:
            OpenDevices().erase(device);
            return 0;
        default:
            return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

BOOL mciGetErrorStringW(MCIERROR error, LPWSTR buffer, UINT size) {
    if (buffer == nullptr || size == 0) {
        return FALSE;
    }
    buffer[0] = 0;
    const auto* found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                     [error](const ErrorText& e) { return e.code == error; });
    if (found == std::end(kErrorTexts)) {
        return FALSE;
    }
    std::wstring text = found->text;
    if (const size_t at = text.find(L"%s"); at != std::wstring::npos) {
        text.replace(at, 2, win32::MediaDevices::Instance().CaptureSourceSetting());
    }
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::wmemcpy(buffer, text.c_str(), n);
    buffer[n] = 0;
    return TRUE;
}
