#include "Faces.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "FieldGlyphFace.h"
#include "Form1.h"
#include "Unit1.h"

namespace kelvra::win32 {
namespace {

std::wstring WideString(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

// How a face is asked for: as named (a design face, taken as the system
// has it), or so that a stand-in for it is of its kind too: fixed-pitch,
// or scalable where it must grow past a bitmap face's few sizes.
enum class Kind { AsNamed, FixedPitch, Scalable };

// `face`, `pixels` high. No face name: whichever face of that kind the
// system has.
Font MakeFont(std::string_view face, int pixels, Kind kind, int weight = FW_NORMAL) {
    const std::wstring name = WideString(face);
    const DWORD precision = kind == Kind::AsNamed ? OUT_DEFAULT_PRECIS : OUT_TT_PRECIS;
    const DWORD pitch = kind == Kind::FixedPitch ? FIXED_PITCH | FF_MODERN
                        : kind == Kind::Scalable ? VARIABLE_PITCH | FF_SWISS
                                                 : DEFAULT_PITCH | FF_DONTCARE;
    return Font(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            precision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, name.c_str()));
}

// The design's face, MS Sans Serif, is a bitmap face in a few sizes
// (Windows' own sserife.fon as much as Wine's): past 144 dpi it no longer
// grows. Away from 96 dpi the labels and Ok take its TrueType successor,
// which every Windows since 2000 has.
constexpr std::string_view ScalableWindowFace = "Microsoft Sans Serif";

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
// whichever fixed-pitch face it has. At 96 dpi it stands in for Fixedsys,
// whose strokes are two pixels wide: bold, as near as a face comes to it.
Font FallbackFieldFont(int dpi) {
    const int weight = dpi == form::DesignDpi ? FW_BOLD : FW_NORMAL;
    Font font = MakeFont(FieldFallbackFace, FaceHeight(dpi), Kind::FixedPitch, weight);
    if (MappedFaceOf(font.get()).fixedPitch) {
        return font;
    }
    return MakeFont({}, FaceHeight(dpi), Kind::FixedPitch, weight);
}

// Fixedsys has one size, made for 96 dpi: on a scaled screen, or where the
// system has no Fixedsys, the fields take the scalable fixed-pitch face,
// sized by the same rule as the labels'.
Font FieldFont(int dpi) {
    if (dpi == form::DesignDpi) {
        Font fixedsys = MakeFont(form::FieldFace, FaceHeight(dpi), Kind::AsNamed);
        if (IsNamed(MappedFaceOf(fixedsys.get()), form::FieldFace)) {
            return fixedsys;
        }
    }
    return FallbackFieldFont(dpi);
}

GlyphFaceAdded::GlyphFaceAdded() {
    const std::span<const unsigned char> file = form::GlyphFieldFaceFile();
    DWORD faces = 0;
    // The system takes a copy; its parameter is not const.
    std::vector<unsigned char> copy(file.begin(), file.end());
    face = AddFontMemResourceEx(copy.data(), static_cast<DWORD>(copy.size()), nullptr, &faces);
}

GlyphFaceAdded::~GlyphFaceAdded() {
    if (face != nullptr) {
        RemoveFontMemResourceEx(face);
    }
}

Font GlyphFieldFont(int dpi) {
    return MakeFont(form::GlyphFieldFace(),
                    MulDiv(form::GlyphFieldFacePixels, dpi, form::DesignDpi), Kind::AsNamed);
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

// The window's face at `dpi`. At 96 dpi the design's, at its size, or
// where the system draws it wider (another face in its place), the largest
// size at which every label's text fits the room the design leaves it.
// Elsewhere the scalable face, at the largest size at which each label's
// text is at most as much wider than the design's as the screen's scale
// (within a few per cent, as a face's sizes do not scale exactly), and
// fits its room.
Font WindowFont(int dpi) {
    const bool design = dpi == form::DesignDpi;
    const int smallest = FaceHeight(dpi) / 2;
    for (int pixels = FaceHeight(dpi);; --pixels) {
        Font font = design ? MakeFont(form::WindowFace, pixels, Kind::AsNamed)
                           : MakeFont(ScalableWindowFace, pixels, Kind::Scalable);
        const auto width = [&font](std::u16string_view text) {
            return TextWidth(font.get(), text);
        };
        const auto grownWithTheScreen = [&width, dpi](const form::Control& control) {
            return control.kind != form::Kind::Label ||
                   width(control.text) * 100 <=
                       MulDiv(control.bounds.width, dpi, form::DesignDpi) * 103;
        };
        const bool fits = form::LabelsFit(width, dpi) &&
                          (design || std::ranges::all_of(form::Controls, grownWithTheScreen));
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
