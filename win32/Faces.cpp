#include "Faces.h"

#include <algorithm>
#include <string>

#include "Form1.h"
#include "Unit1.h"

namespace kelvra::win32 {
namespace {

std::wstring WideString(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

// `face`, `pixels` high; the fixed-pitch one asked for as such, so that a
// stand-in for it is fixed-pitch too. No face name: whichever face of that
// pitch the system has.
Font MakeFont(std::string_view face, int pixels, bool fixedPitch = false) {
    const std::wstring name = WideString(face);
    return Font(CreateFontW(
        -pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        fixedPitch ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

// What a font is once the system has mapped it to one of its faces.
struct MappedFace {
    std::u16string name;
    bool fixedPitch;
};

MappedFace MappedFaceOf(HFONT font) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, name);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // The bit is named backwards: set, it means a variable pitch.
    return {reinterpret_cast<const char16_t*>(name),
            (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0};
}

bool IsNamed(const MappedFace& face, std::string_view name) {
    return std::equal(face.name.begin(), face.name.end(), name.begin(), name.end());
}

// Where Fixedsys draws a box, the fields draw in this face: fixed-pitch, on
// every Windows, with every character of Windows-1252.
constexpr std::string_view FieldFallbackFace = "Courier New";

}  // namespace

int FaceHeight(int dpi) {
    return MulDiv(form::FacePoints, dpi, 72);
}

// The fallback face, or, where the system has no such face (a bare Wine),
// whichever fixed-pitch face it has.
Font FallbackFieldFont(int dpi) {
    Font font = MakeFont(FieldFallbackFace, FaceHeight(dpi), true);
    if (MappedFaceOf(font.get()).fixedPitch) {
        return font;
    }
    return MakeFont({}, FaceHeight(dpi), true);
}

// Fixedsys has one size, made for 96 dpi: on a scaled screen, or where the
// system has no Fixedsys, the fields take the scalable fixed-pitch face,
// sized by the same rule as the labels'.
Font FieldFont(int dpi) {
    if (dpi == form::DesignDpi) {
        Font fixedsys = MakeFont(form::FieldFace, FaceHeight(dpi));
        if (IsNamed(MappedFaceOf(fixedsys.get()), form::FieldFace)) {
            return fixedsys;
        }
    }
    return FallbackFieldFont(dpi);
}

// The width of `text` in `font`.
int TextWidth(HFONT font, std::u16string_view text) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, Wide(text), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent.cx;
}

// The window's face at `dpi`: the design's size, or where the system draws
// it wider (another face in its place), the largest size at which every
// label's text fits the room the design leaves it.
Font WindowFont(int dpi) {
    const int smallest = FaceHeight(dpi) / 2;
    for (int pixels = FaceHeight(dpi);; --pixels) {
        Font font = MakeFont(form::WindowFace, pixels);
        const bool fits = form::LabelsFit(
            [&font](std::u16string_view text) { return TextWidth(font.get(), text); }, dpi);
        if (fits || pixels <= smallest) {
            return font;
        }
    }
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : form::DesignDpi;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : form::DesignDpi;
}

}  // namespace kelvra::win32
