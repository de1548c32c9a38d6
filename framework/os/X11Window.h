// An X11 child window inside a host's window: its own connection, events in a plain form, and pictures shown from
// a memory buffer. UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WindowEvent
{
    enum class Type
    {
        ButtonDown,
        ButtonUp,
        Motion,
        Wheel,
        Key,
        Leave,
        Exposed,
        FocusLost
    };
    Type type = Type::Motion;
    // Window pixels; for Motion also the move since the last position (while the pointer is locked, the move that
    // was undone by putting it back).
    double x = 0, y = 0, dx = 0, dy = 0;
    int button = 0; // 1 left, 2 middle, 3 right
    bool left = false, right = false, shift = false, ctrl = false, alt = false;
    bool doubleClick = false;
    int wheel = 0;                      // +1 up, -1 down
    int key = 0;                        // an EKey value of the graphics layer's key list
    std::string text;                   // typed UTF-8
    int ex = 0, ey = 0, ew = 0, eh = 0; // exposed area
};

enum class WindowCursor
{
    Arrow,
    SizeNWSE
};

class X11Window
{
public:
    // A window of w x h pixels inside `parent` (0: a top-level window), on the display of $DISPLAY. nullptr when the
    // display cannot be opened.
    static std::unique_ptr<X11Window> Create(unsigned long parent, int width, int height);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    unsigned long Id() const { return mWindow; }
    int ConnectionFd() const;
    // Appends the events that arrived; never blocks.
    void ReadEvents(std::vector<WindowEvent>& out);
    // Events already read from the connection (by a reply or a large write) and waiting: the descriptor no longer
    // shows them, so the caller must read them now.
    bool HasQueuedEvents() const;
    // Copies a part of a 32-bit xRGB buffer (cairo's ARGB32 layout) to the window.
    void Present(const unsigned char* pixels, int stride, int bufferWidth, int bufferHeight, int x, int y, int w,
                 int h);
    void Resize(int width, int height);
    void SetCursor(WindowCursor cursor);
    // Hides the pointer; with `lock` each move is reported and the pointer put back where it was hidden.
    void HideCursor(bool hide, bool lock);
    // Takes keyboard focus for a text entry, and gives it back to the host's window.
    void TakeKeyboard();
    void ReleaseKeyboard();
    void Flush();

    static constexpr double kDoubleClickSeconds = 0.4;
    static constexpr int kDoubleClickPixels = 4;

    // The key codes WindowEvent::key carries, in the order of the graphics layer's EKey.
    enum Key
    {
        kText,
        kBackspace,
        kDelete,
        kLeft,
        kRight,
        kUp,
        kDown,
        kHome,
        kEnd,
        kEnter,
        kEscape,
        kTab,
        kOther
    };

private:
    X11Window() = default;
    void* mDisplay = nullptr; // Display*
    unsigned long mWindow = 0, mParent = 0;
    void* mGC = nullptr;
    unsigned long mBlankCursor = 0, mArrowCursor = 0, mSizeCursor = 0;
    void* mVisual = nullptr;
    int mDepth = 24;
    bool mCursorLocked = false, mHidden = false, mHasKeyboard = false, mDestroyed = false;
    double mLockX = 0, mLockY = 0, mLastX = 0, mLastY = 0;
    unsigned long mLastPressTime = 0;
    double mLastPressX = -100, mLastPressY = -100;
    bool mLastPressWasDouble = false;
};
