// The desktop's clipboard of text that the edits' copy, cut and paste keys use. Its text keeps
// Windows line breaks ("\r\n"). Headless it is the process's own; a view keeps it in step with
// the system's clipboard both ways: it sets the text it hears from the system, and its
// listener hears every change the model makes.
#pragma once

#include <functional>
#include <string>

class Clipboard {
  public:
    static Clipboard& Instance();

    const std::wstring& Text() const { return m_text; }
    // Replaces the text; the listener hears of it when the text changed.
    void SetText(const std::wstring& text);
    // Installs the one listener (empty: none); returns the one it replaces.
    std::function<void()> SetListener(std::function<void()> listener);

  private:
    Clipboard() = default;
    std::wstring m_text;
    std::function<void()> m_listener;
};
