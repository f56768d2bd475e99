/*
 * Answers a small set of recording commands without touching sound hardware. An open checks the
 * device type, asks MediaDevices for a sound input and hands out an id kept in the set behind
 * OpenDevices. Later commands must carry an id from that set, and closing removes it. Errors
 * travel as codes, which mciGetErrorStringW turns into text from one table, filling in the host's
 * capture settings.
 */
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
     L"to record from as the capture source (%setting), then try again."},
};
// The same error when a capture source is named but is no file that can be read.
constexpr const wchar_t* kMissingCaptureSource =
    L"No sound input is available to record from: the capture source %source does not exist. "
    L"Name an existing WAV file (%setting), or leave it empty to record from a microphone, "
    L"then try again.";

// The search resumes behind the inserted value, so a value that itself contains the field is not
// expanded again and the loop ends.
void ReplaceAll(std::wstring& text, std::wstring_view field, const std::wstring& value) {
    for (size_t at = text.find(field); at != std::wstring::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
}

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
    // Tested before an id is drawn, so a refused open leaves wDeviceID as the caller set it.
    if (!win32::MediaDevices::Instance().HasCaptureDevice()) {
        return MCIERR_WAVE_INPUTSUNAVAILABLE;
    }
    // Ids count up from 1 and a closed id is not handed out next, so a stale id is refused instead
    // of reaching a newer device.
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
    // Comes before the message is looked at: an unknown command on a closed device reports the
    // device, not the command.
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
    // Emptied before the lookup, so an unknown code leaves a terminated empty string.
    buffer[0] = 0;
    const auto* found = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                     [error](const ErrorText& e) { return e.code == error; });
    if (found == std::end(kErrorTexts)) {
        return FALSE;
    }
    const win32::MediaDevices& devices = win32::MediaDevices::Instance();
    std::wstring text = error == MCIERR_WAVE_INPUTSUNAVAILABLE && !devices.CaptureSource().empty()
                            ? kMissingCaptureSource
                            : found->text;
    ReplaceAll(text, L"%source", win32::Widen(devices.CaptureSource()));
    ReplaceAll(text, L"%setting", devices.CaptureSourceSetting());
    // One place is kept for the terminator: a size of 10 takes at most 9 characters.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::wmemcpy(buffer, text.c_str(), n);
    buffer[n] = 0;
    return TRUE;
}
