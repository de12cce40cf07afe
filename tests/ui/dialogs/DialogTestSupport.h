// Runs a custom modal dialog under wxTEST_DIALOG: the given action drives the dialog
// (shown modelessly, so that its canvases get drawables) and returns its end code.
#pragma once

#include <wx/dialog.h>
#include <wx/testing.h>

#include <functional>

namespace dialogtest
{
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>>
{
public:
    explicit ExpectDialog(std::function<int(T*)> action) : m_action(std::move(action)) {}

protected:
    int OnInvoked(T* dialog) const override
    {
        dialog->Show();
        const int code = m_action(dialog);
        dialog->Hide();
        return code;
    }

private:
    std::function<int(T*)> m_action;
};
}
