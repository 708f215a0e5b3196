#include "FieldGlyphFace.h"

namespace kelvra::form {
namespace {

// KelvraCampos.ttf.
constexpr unsigned char File[] = {
#include "FieldGlyphFace.inc"
};

}  // namespace

std::string_view GlyphFieldFace() {
    // As the face's own name table has it (make_field_face.py).
    return "Kelvra Campos";
}

std::span<const unsigned char> GlyphFieldFaceFile() {
    return File;
}

}  // namespace kelvra::form
