// The media control interface subset that checks the recording device: opening the
// "waveaudio" device on a new element, recording, stopping and closing it. Nothing is
// captured here; an open succeeds exactly when there is a sound input (MediaDevices).
// Error codes are our own, each with its text from mciGetErrorStringW.
#pragma once

#include "WinTypes.h"

using MCIERROR = DWORD;
using MCIDEVICEID = UINT;

constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_RECORD = 0x080F;

constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;

constexpr MCIERROR MCIERR_BASE = 256;
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 61;
constexpr MCIERROR MCIERR_WAVE_INPUTSUNAVAILABLE = MCIERR_BASE + 74;

struct MCI_OPEN_PARMSW {
    DWORD_PTR dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;
    LPCWSTR lpstrDeviceType = nullptr;
    LPCWSTR lpstrElementName = nullptr;
    LPCWSTR lpstrAlias = nullptr;
};

struct MCI_RECORD_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwFrom = 0;
    DWORD dwTo = 0;
};

struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback = 0;
};

// 0 on success, else an MCIERR_ code. MCI_OPEN takes MCI_OPEN_PARMSW and fills wDeviceID;
// the others take the device id an open returned (MCI_RECORD_PARMS, MCI_GENERIC_PARMS).
MCIERROR mciSendCommandW(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params);
// The error's text, cut to the buffer; FALSE (and an empty buffer) for an unknown code.
BOOL mciGetErrorStringW(MCIERROR error, LPWSTR buffer, UINT size);
