// Win32 back end: forms as real windows, windowless widgets painted by the
// form into an off-screen bitmap (no flicker), pictures as GDI bitmaps.
// Limits: left mouse button only; labels draw one font each, top-aligned,
// wrapping at words.

#include <atomic>
#include <map>
#include <utility>

#include "toolkit/events.h"
#include "toolkit/screen.h"
#include "toolkit/form.h"
#include "toolkit/picture.h"
#include "toolkit/win32/win32_internal.h"

// After our headers: its macros would rewrite names declared there.
#include <windows.h>
#include <windowsx.h>

namespace tk {

// ---- pictures ----

struct Picture::Native {
    HBITMAP bitmap = nullptr;
    ~Native() {
        if (bitmap) DeleteObject(bitmap);
    }
};

namespace {
std::atomic<long> livePictures{0};

PictureRef Wrap(HBITMAP bitmap) {
    BITMAP info;
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 ||
        info.bmHeight == 0) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    std::unique_ptr<Picture::Native> native(new Picture::Native);
    native->bitmap = bitmap;
    int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    // Not make_shared: its control block asks the C++ library for type
    // information, which links the library's exception machinery.
    return PictureRef(new Picture(info.bmWidth, height, std::move(native)));
}
}  // namespace

Picture::Picture(int width, int height, std::unique_ptr<Native> native)
    : width_(width), height_(height), native_(std::move(native)) {
    ++livePictures;
}

Picture::~Picture() { --livePictures; }

long LivePictures() { return livePictures; }

Color Picture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, native_->bitmap);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return MakeColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

namespace {

// Reads just enough of the file to see that it is a BMP of sane size.
bool PlausibleBmp(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    unsigned char b[26];
    DWORD got = 0;
    BOOL ok = ReadFile(f, b, sizeof b, &got, nullptr);
    CloseHandle(f);
    if (!ok || got < sizeof b || b[0] != 'B' || b[1] != 'M') return false;
    auto u16 = [&](int at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
    auto s32 = [&](int at) {
        return static_cast<long long>(static_cast<int>(u16(at) | (u16(at + 2) << 16)));
    };
    long long w, h;
    if (u16(14) == 12 && u16(16) == 0) {  // the old OS/2 header: 16-bit sizes
        w = u16(18);
        h = u16(20);
    } else {
        w = s32(18);
        h = s32(22);
    }
    if (h < 0) h = -h;
    return w > 0 && h > 0 && w * h <= kMaxPicturePixels;
}
}  // namespace

PictureRef LoadPicture(const std::string& path) {
    if (!PlausibleBmp(path)) return nullptr;
    HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    return Wrap(static_cast<HBITMAP>(h));
}

PictureRef MakePicture(const Bitmap& bitmap) {
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bitmap.width;
    bi.bmiHeader.biHeight = -bitmap.height;  // top-down, as ours
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!h || !bits) return nullptr;
    // 0x00RRGGBB in memory is B, G, R, 0: the layout of a 32-bit DIB.
    CopyMemory(bits, bitmap.pixels.data(), bitmap.pixels.size() * sizeof(Color));
    return Wrap(h);
}

// ---- forms ----

struct Form::Native {
    HWND hwnd = nullptr;
};

namespace {

const char kClassName[] = "VelmoraForm";

RECT PixelRect(const Rect& r) {
    RECT out;
    out.left = PixelsX(r.left);
    out.top = PixelsY(r.top);
    out.right = out.left + PixelsX(r.width);
    out.bottom = out.top + PixelsY(r.height);
    return out;
}

HFONT FontFor(const LabelStyle& style) {
    if (!style.fontName) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    static std::map<std::pair<std::string, int>, HFONT> fonts;
    auto key = std::make_pair(std::string(style.fontName), style.fontPoints);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    HFONT font = CreateFontA(-MulDiv(style.fontPoints, win32::ScreenDpiY(), 72), 0, 0, 0, FW_NORMAL,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             style.fontName);
    fonts[key] = font;
    return font;
}

void DrawPicture(HDC target, HDC source, const PictureRef& picture, const RECT& at, bool stretch) {
    HGDIOBJ old = SelectObject(source, picture->native()->bitmap);
    if (stretch) {
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, at.left, at.top, at.right - at.left, at.bottom - at.top, source, 0, 0,
                   picture->Width(), picture->Height(), SRCCOPY);
    } else {
        BitBlt(target, at.left, at.top, picture->Width(), picture->Height(), source, 0, 0, SRCCOPY);
    }
    SelectObject(source, old);
}

void DrawLabel(HDC dc, const Label& label, RECT at) {
    const LabelStyle& s = label.Style();
    if (!s.transparent) {
        HBRUSH fill = s.systemColors ? GetSysColorBrush(COLOR_WINDOW) : nullptr;
        if (fill) FillRect(dc, &at, fill);
    }
    if (s.border) {
        FrameRect(dc, &at, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&at, -1, -1);
    }
    HGDIOBJ oldFont = SelectObject(dc, FontFor(s));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.systemColors ? GetSysColor(COLOR_WINDOWTEXT) : win32::ToColorRef(s.foreColor));
    UINT format = DT_TOP | DT_WORDBREAK | (s.centered ? DT_CENTER : DT_LEFT);
    DrawTextA(dc, label.Caption().c_str(), static_cast<int>(label.Caption().size()), &at, format);
    SelectObject(dc, oldFont);
}

void Paint(Form& form, HDC dc, const RECT& client) {
    const int w = client.right, h = client.bottom;
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP surface = CreateCompatibleBitmap(dc, w > 0 ? w : 1, h > 0 ? h : 1);
    HGDIOBJ oldSurface = SelectObject(buffer, surface);
    HDC source = CreateCompatibleDC(dc);

    HBRUSH back = CreateSolidBrush(win32::ToColorRef(form.BackColor()));
    FillRect(buffer, &client, back);
    DeleteObject(back);
    if (form.Picture()) {
        RECT at = {0, 0, form.Picture()->Width(), form.Picture()->Height()};
        DrawPicture(buffer, source, form.Picture(), at, false);
    }
    for (Widget* widget : form.Widgets()) {
        if (!widget->Visible()) continue;
        RECT at = PixelRect(widget->Bounds());
        if (const Image* image = widget->AsImage()) {
            if (image->Picture()) DrawPicture(buffer, source, image->Picture(), at, image->Stretch());
        } else if (const Label* label = widget->AsLabel()) {
            DrawLabel(buffer, *label, at);
        }
    }
    BitBlt(dc, 0, 0, w, h, buffer, 0, 0, SRCCOPY);

    DeleteDC(source);
    SelectObject(buffer, oldSurface);
    DeleteObject(surface);
    DeleteDC(buffer);
}

bool releasing = false;

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form* form = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcA(hwnd, msg, wp, lp);
    const double x = GET_X_LPARAM(lp) * TwipsPerPixelX();
    const double y = GET_Y_LPARAM(lp) * TwipsPerPixelY();
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            Paint(*form, dc, client);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEMOVE:
            form->PointerMove(x, y);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetCapture(hwnd);
            form->PointerDown(x, y, msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) {
                releasing = true;  // our own release is no loss of the pointer
                ReleaseCapture();
                releasing = false;
            }
            form->PointerUp(x, y);
            return 0;
        case WM_CAPTURECHANGED:
            if (!releasing && reinterpret_cast<HWND>(lp) != hwnd) form->CancelPointer();
            return 0;
        case WM_CLOSE:
            End();
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

void RegisterFormClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_DBLCLKS;  // a double click is one click and a second press
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(1));
    wc.lpszClassName = kClassName;
    done = RegisterClassA(&wc) != 0;
}

}  // namespace

Form::Form(const FormStyle& style)
    : style_(style), rect_(style.bounds), backColor_(style.backColor), native_(new Native) {
    RegisterFormClass();
    DWORD ws, ex;
    if (style.frame == Frame::FixedDialogNoCaption) {
        ws = WS_POPUP | WS_DLGFRAME;
        ex = WS_EX_TOOLWINDOW;  // keeps it out of the task bar
    } else {
        ws = WS_OVERLAPPEDWINDOW;
        ex = WS_EX_APPWINDOW;
    }
    native_->hwnd = CreateWindowExA(ex, kClassName, style.caption.c_str(), ws, PixelsX(rect_.left),
                                    PixelsY(rect_.top), PixelsX(rect_.width), PixelsY(rect_.height),
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (native_->hwnd) SetWindowLongPtrA(native_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Form::~Form() {
    if (native_->hwnd) {
        SetWindowLongPtrA(native_->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(native_->hwnd);
    }
}

void Form::ApplyBounds() {
    HWND hwnd = native_->hwnd;
    if (!hwnd) return;
    RECT now;
    GetWindowRect(hwnd, &now);
    const int x = PixelsX(rect_.left), y = PixelsY(rect_.top);
    const int cx = PixelsX(rect_.width), cy = PixelsY(rect_.height);
    if (now.left == x && now.top == y && now.right - now.left == cx && now.bottom - now.top == cy)
        return;  // still on the same pixels: nothing to move
    ::SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Form::ApplyVisible() {
    if (native_->hwnd) ShowWindow(native_->hwnd, visible_ ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void Form::Invalidate() {
    if (native_->hwnd) InvalidateRect(native_->hwnd, nullptr, FALSE);
}

WindowHandle Form::Hwnd() const { return native_->hwnd; }

}  // namespace tk
