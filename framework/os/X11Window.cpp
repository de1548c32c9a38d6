// Xlib: the child window, event translation, XPutImage presentation, cursor locking and keyboard focus.
#include "framework/os/X11Window.h"

#include "framework/os/Utf8.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cmath>

namespace
{
// StructureNotifyMask brings the DestroyNotify that sets mDestroyed, and FocusChangeMask the
// FocusOut that clears mHasKeyboard. An event type handled in ReadEvents needs its mask here, or
// the server does not send it.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                            KeyPressMask | FocusChangeMask | StructureNotifyMask;

Display* D(void* p)
{
    return static_cast<Display*>(p);
}

// Keysyms to Unicode: Latin-1 is identical, and 0x01000000 + code point is the Unicode range (X11 keysym encoding,
// appendix A).
char32_t KeysymToUnicode(KeySym sym)
{
    // The gaps leave out the control codes 0x00 to 0x1F and 0x7F to 0x9F, which are not text.
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
    // For example 0x0100263A gives U+263A.
    if ((sym & 0xFF000000) == 0x01000000) return static_cast<char32_t>(sym & 0x00FFFFFF);
    // The euro keysym lies outside both ranges above, so it needs a case of its own.
    if (sym == XK_EuroSign) return 0x20AC;
    // Zero means that the key types no character; ReadEvents then reports kOther.
    return 0;
}

// Xlib's error handler is process-wide and the default one ends the process. Around the few calls that can fail
// because the host destroyed its window first, errors are caught and ignored, and the host's handler put back.
class ErrorTrap
{
public:
    // Traps may nest, as when the destructor calls ReleaseKeyboard: the inner one saves Ignore as
    // the previous handler and puts it back, and the outer one restores the host's.
    explicit ErrorTrap(Display* display) : mDisplay(display), mPrevious(XSetErrorHandler(Ignore)) {}
    ~ErrorTrap()
    {
        // X errors arrive later than the calls that cause them. The round trip brings them in
        // while Ignore is still installed; without it they would reach the restored handler.
        XSync(mDisplay, False);
        XSetErrorHandler(mPrevious);
    }

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* mDisplay;
    XErrorHandler mPrevious;
};

// X reports the state from just before the event, so a button being pressed is not in it yet and
// one being released still is. ReadEvents therefore sets left and right again for button events.
void Modifiers(unsigned state, WindowEvent& e)
{
    e.shift = state & ShiftMask;
    e.ctrl = state & ControlMask;
    e.alt = state & Mod1Mask;
    e.left = state & Button1Mask;
    e.right = state & Button3Mask;
}
} // namespace

std::unique_ptr<X11Window> X11Window::Create(unsigned long parent, int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    // Present hands over 32-bit pixels with direct colour values, which a shallower or
    // palette-based screen could not show.
    if (depth < 24 || visual->c_class != TrueColor)
    {
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<X11Window> w(new X11Window());
    w->mDisplay = display;
    // Without a parent the window goes on the root window, and ReleaseKeyboard later recognises a
    // top-level window by that.
    w->mParent = parent ? parent : RootWindow(display, screen);
    w->mVisual = visual;
    w->mDepth = depth;
    XSetWindowAttributes attributes{};
    // With no background the server does not paint exposed areas itself, so they do not flash
    // before the next Present.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display, screen);
    attributes.event_mask = kEventMask;
    // X refuses a window of zero width or height, so both are at least 1.
    w->mWindow = XCreateWindow(display, w->mParent, 0, 0, static_cast<unsigned>(std::max(1, width)),
                               static_cast<unsigned>(std::max(1, height)), 0, depth, InputOutput, visual,
                               CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    w->mGC = XCreateGC(display, w->mWindow, 0, nullptr);
    w->mArrowCursor = XCreateFontCursor(display, XC_left_ptr);
    w->mSizeCursor = XCreateFontCursor(display, XC_bottom_right_corner);
    char blank[1] = {0};
    // The cleared 1 x 1 bitmap serves as both shape and mask. A mask without set bits shows no
    // pixel, which makes the pointer invisible. The cursor does not need the pixmap afterwards, so
    // it is freed at once.
    Pixmap pixmap = XCreateBitmapFromData(display, w->mWindow, blank, 1, 1);
    XColor black{};
    w->mBlankCursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    XMapWindow(display, w->mWindow);
    XFlush(display);
    return w;
}

X11Window::~X11Window()
{
    Display* display = D(mDisplay);
    {
        // The host may have destroyed the window already without its DestroyNotify having been
        // read, so mDestroyed alone is not enough. The inner scope ends the trap before
        // XCloseDisplay, because its destructor still uses the display.
        ErrorTrap trap(display);
        // Must come while our window exists, as it compares the current focus with it.
        ReleaseKeyboard();
        XFreeCursor(display, mBlankCursor);
        XFreeCursor(display, mArrowCursor);
        XFreeCursor(display, mSizeCursor);
        XFreeGC(display, static_cast<GC>(mGC));
        if (!mDestroyed) XDestroyWindow(display, mWindow);
    }
    XCloseDisplay(display);
}

int X11Window::ConnectionFd() const
{
    return ConnectionNumber(D(mDisplay));
}

void X11Window::Flush()
{
    XFlush(D(mDisplay));
}

void X11Window::ReadEvents(std::vector<WindowEvent>& out)
{
    Display* display = D(mDisplay);
    // XPending sends buffered requests and takes in what has arrived without waiting, so
    // XNextEvent finds an event ready and does not block.
    while (XPending(display) > 0)
    {
        XEvent xe;
        XNextEvent(display, &xe);
        WindowEvent e;
        switch (xe.type)
        {
        case Expose:
            e.type = WindowEvent::Type::Exposed;
            e.ex = xe.xexpose.x, e.ey = xe.xexpose.y, e.ew = xe.xexpose.width, e.eh = xe.xexpose.height;
            out.push_back(e);
            break;
        case ButtonPress:
        case ButtonRelease:
        {
            const auto& b = xe.xbutton;
            e.x = b.x, e.y = b.y;
            Modifiers(b.state, e);
            if (b.button == Button4 || b.button == Button5)
            {
                // A wheel notch comes as a press and a release of button 4 or 5. Counting the
                // press alone gives one Wheel event per notch.
                if (xe.type == ButtonRelease) break;
                e.type = WindowEvent::Type::Wheel;
                e.wheel = b.button == Button4 ? 1 : -1;
                out.push_back(e);
                break;
            }
            // Higher button numbers, such as those of sideways scrolling, are dropped.
            if (b.button > Button3) break;
            e.button = static_cast<int>(b.button);
            // Replaces the held-button state by the button that changed: a right press gives right
            // alone even while the left one is held, and a middle press gives neither.
            e.left = b.button == Button1;
            e.right = b.button == Button3;
            if (xe.type == ButtonPress)
            {
                e.type = WindowEvent::Type::ButtonDown;
                const bool near = std::abs(b.x - mLastPressX) <= kDoubleClickPixels &&
                                  std::abs(b.y - mLastPressY) <= kDoubleClickPixels;
                // A press that completed a double click cannot begin another. Three quick presses
                // at 0, 300 and 600 ms on one spot give single, double, single; a fourth at 900 ms
                // is a double again.
                e.doubleClick = !mLastPressWasDouble && near &&
                                b.time - mLastPressTime <= static_cast<unsigned long>(kDoubleClickSeconds * 1000);
                mLastPressWasDouble = e.doubleClick;
                mLastPressTime = b.time;
                mLastPressX = b.x, mLastPressY = b.y;
                // The press position becomes the base for the next move, and the place where
                // HideCursor locks the pointer.
                mLastX = b.x, mLastY = b.y;
            }
            else
                e.type = WindowEvent::Type::ButtonUp;
            out.push_back(e);
            break;
        }
        case MotionNotify:
        {
            const auto& m = xe.xmotion;
            // Putting the pointer back causes a motion event of its own at the lock position.
            // Reporting it would add an empty move, and answering it with another warp would keep
            // the cycle going.
            if (mCursorLocked && m.x == static_cast<int>(mLockX) && m.y == static_cast<int>(mLockY)) break;
            e.type = WindowEvent::Type::Motion;
            Modifiers(m.state, e);
            if (mCursorLocked)
            {
                // Locked at (100, 50), a move to (103, 48) reports position (100, 50) with dx 3
                // and dy -2, and the pointer goes back. mLastX and mLastY stay untouched, so they
                // still match the pointer after unlocking.
                e.x = mLockX, e.y = mLockY;
                e.dx = m.x - mLockX, e.dy = m.y - mLockY;
                XWarpPointer(display, None, mWindow, 0, 0, 0, 0, static_cast<int>(mLockX), static_cast<int>(mLockY));
            }
            else
            {
                e.x = m.x, e.y = m.y;
                e.dx = m.x - mLastX, e.dy = m.y - mLastY;
                mLastX = m.x, mLastY = m.y;
            }
            out.push_back(e);
            break;
        }
        case DestroyNotify:
            // The host destroyed its window and ours with it: nothing more is drawn.
            if (xe.xdestroywindow.window == mWindow) mDestroyed = true;
            break;
        case LeaveNotify:
            // Pointer grabs starting or ending also send LeaveNotify, with another mode; the
            // pointer has not really left then.
            if (xe.xcrossing.mode != NotifyNormal) break;
            e.type = WindowEvent::Type::Leave;
            out.push_back(e);
            break;
        case FocusOut:
            // Only a real move of the focus elsewhere counts, not a grab or the pointer's virtual focus.
            if (xe.xfocus.mode != NotifyNormal || xe.xfocus.detail == NotifyPointer ||
                xe.xfocus.detail == NotifyInferior)
                break;
            // The focus is already elsewhere, so a later ReleaseKeyboard must have nothing to give
            // back.
            mHasKeyboard = false;
            e.type = WindowEvent::Type::FocusLost;
            out.push_back(e);
            break;
        case KeyPress:
        {
            char buffer[32];
            KeySym sym = NoSymbol;
            // Used for the keysym with Shift and Lock applied; the bytes in buffer are not read,
            // as they would not be UTF-8.
            XLookupString(&xe.xkey, buffer, sizeof buffer, &sym, nullptr);
            e.type = WindowEvent::Type::Key;
            Modifiers(xe.xkey.state, e);
            switch (sym)
            {
            case XK_BackSpace:
                e.key = kBackspace;
                break;
            // With Num Lock off the keypad sends its own keysyms for the editing keys, so both
            // forms share one code.
            case XK_Delete:
            case XK_KP_Delete:
                e.key = kDelete;
                break;
            case XK_Left:
            case XK_KP_Left:
                e.key = kLeft;
                break;
            case XK_Right:
            case XK_KP_Right:
                e.key = kRight;
                break;
            case XK_Up:
            case XK_KP_Up:
                e.key = kUp;
                break;
            case XK_Down:
            case XK_KP_Down:
                e.key = kDown;
                break;
            case XK_Home:
            case XK_KP_Home:
                e.key = kHome;
                break;
            case XK_End:
            case XK_KP_End:
                e.key = kEnd;
                break;
            case XK_Return:
            case XK_KP_Enter:
                e.key = kEnter;
                break;
            case XK_Escape:
                e.key = kEscape;
                break;
            case XK_Tab:
                e.key = kTab;
                break;
            default:
                // Control does not change the keysym: Ctrl+A arrives as kText with "a" and ctrl
                // set, so the receiver must look at ctrl before inserting text.
                if (const char32_t cp = KeysymToUnicode(sym))
                {
                    e.key = kText;
                    utf8::Append(e.text, cp);
                }
                else
                    e.key = kOther;
            }
            out.push_back(e);
            break;
        }
        default:
            break;
        }
    }
}

void X11Window::Present(const unsigned char* pixels, int stride, int bufferWidth, int bufferHeight, int x, int y, int w,
                        int h)
{
    // A request for a window that is gone is an X error, and no trap is set here.
    if (mDestroyed) return;
    Display* display = D(mDisplay);
    // The image only wraps the caller's pixels, with stride as bytes per row. XPutImage takes the
    // same x and y for source and target, so the buffer and the window share coordinates. Nothing
    // is flushed here, so several parts can go out with one Flush.
    XImage* image = XCreateImage(display, static_cast<Visual*>(mVisual), static_cast<unsigned>(mDepth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<unsigned char*>(pixels)),
                                 static_cast<unsigned>(bufferWidth), static_cast<unsigned>(bufferHeight), 32, stride);
    if (!image) return;
    XPutImage(display, mWindow, static_cast<GC>(mGC), image, x, y, x, y, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    // XDestroyImage would otherwise free the pixels too.
    image->data = nullptr; // the buffer is the caller's
    XDestroyImage(image);
}

void X11Window::Resize(int width, int height)
{
    if (mDestroyed) return;
    XResizeWindow(D(mDisplay), mWindow, static_cast<unsigned>(std::max(1, width)),
                  static_cast<unsigned>(std::max(1, height)));
    XFlush(D(mDisplay));
}

void X11Window::SetCursor(WindowCursor cursor)
{
    // While hidden the blank cursor must stay, so a request made then is dropped, not remembered.
    if (mHidden || mDestroyed) return;
    XDefineCursor(D(mDisplay), mWindow, cursor == WindowCursor::SizeNWSE ? mSizeCursor : mArrowCursor);
    XFlush(D(mDisplay));
}

void X11Window::HideCursor(bool hide, bool lock)
{
    if (mDestroyed) return;
    Display* display = D(mDisplay);
    mHidden = hide;
    // Showing the pointer again gives the arrow, whatever shape was set before hiding; SetCursor
    // has to follow for another one.
    XDefineCursor(display, mWindow, hide ? mBlankCursor : mArrowCursor);
    mCursorLocked = hide && lock;
    if (mCursorLocked)
    {
        // The lock point is the last position seen in a press or an unlocked move, so no round
        // trip to the server is needed.
        mLockX = mLastX;
        mLockY = mLastY;
    }
    XFlush(display);
}

namespace
{
// Focus may only go to a window that is on screen; anything else is an X error that ends the process.
bool OnScreen(Display* display, Window window)
{
    XWindowAttributes attributes;
    // IsViewable means that the window and all its ancestors are mapped. For a window that no
    // longer exists the query returns 0.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}
} // namespace

void X11Window::TakeKeyboard()
{
    if (mDestroyed) return;
    // The window can vanish between the check and the focus request, so the check does not replace
    // the trap.
    ErrorTrap trap(D(mDisplay));
    if (!OnScreen(D(mDisplay), mWindow)) return;
    XSetInputFocus(D(mDisplay), mWindow, RevertToParent, CurrentTime);
    mHasKeyboard = true;
    XFlush(D(mDisplay));
}

void X11Window::ReleaseKeyboard()
{
    if (!mHasKeyboard || mDestroyed) return;
    // Cleared before the checks below, so a second call does nothing, whichever way this one ends.
    mHasKeyboard = false;
    ErrorTrap trap(D(mDisplay));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(D(mDisplay), &focus, &revert);
    // The host's window lives as long as ours does, so focus goes back there, never to a window that may be gone.
    if (focus != mWindow) return;
    Display* display = D(mDisplay);
    // A top-level window has no host to return to, so the focus goes back to following the
    // pointer.
    if (mParent == DefaultRootWindow(display))
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    else if (OnScreen(display, mParent))
        XSetInputFocus(display, mParent, RevertToParent, CurrentTime);
    XFlush(D(mDisplay));
}

bool X11Window::HasQueuedEvents() const
{
    // Looks at Xlib's own queue without reading the connection, so it is cheap enough to ask
    // before each wait on the descriptor.
    return XQLength(D(mDisplay)) > 0;
}
