// One message waiting to be shown: plug-in code posts it, the idle handler shows it once the editor is open.
#pragma once

#include <string>

// UI thread.
class ICMessageBox
{
public:
    // A second message before the first was shown replaces it.
    void SetMessage(std::string title, std::string text)
    {
        mTitle = std::move(title);
        mText = std::move(text);
        mPending = true;
    }

    bool IsPending() const { return mPending; }

    // Hands over the waiting message and clears it; false when none waits. The idle handler calls this only while the
    // editor is open and shows the text in a box with the title as caption and one OK button.
    bool TakeMessage(std::string& title, std::string& text)
    {
        if (!mPending) return false;
        mPending = false;
        title = std::move(mTitle);
        text = std::move(mText);
        return true;
    }

private:
    std::string mText;
    std::string mTitle;
    bool mPending = false;
};
