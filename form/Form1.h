// The main window as designed, for every window built of it (the Qt one
// and the Win32 one): its size and place, its controls top to bottom with
// their places, texts and faces, and the texts it shows. Sizes are pixels
// at 96 dpi, as the form was drawn.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvra::form {

inline constexpr int DesignDpi = 96;

struct Rect {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr std::u16string_view Caption = u"Kelvra Admin";
// The client area, and where the window's top-left corner goes.
inline constexpr int ClientWidth = 370;
inline constexpr int ClientHeight = 179;
inline constexpr int Left = 266;
inline constexpr int Top = 275;

// The window's face for its labels and button, and the fields' face.
inline constexpr std::string_view WindowFace = "MS Sans Serif";
inline constexpr std::string_view FieldFace = "Fixedsys";
// Wine's files of the two faces, which the Qt window loads where Wine is
// installed (Linux has no face of these names of its own).
inline constexpr std::string_view WindowFaceFile = "ms_sans_serif.ttf";
inline constexpr std::string_view FieldFaceFile = "fixedsys.ttf";
inline constexpr int FacePoints = 8;
// The fields' right-click menu, where the system does not give one in
// Portuguese (Windows): its commands, in order, a separator where the text
// is empty.
enum class FieldCommand {
    Undo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    PasteEscapes,
    Bronze,
    White,
    Symbols,  // the submenu of GameSymbols
    PlayersView,
    None
};
// The item that opens the companion "Como os jogadores verão", and the key
// that does the same anywhere in the window, which the menu names.
inline constexpr std::u16string_view PlayersViewItem = u"Como os &jogadores verão";
inline constexpr std::u16string_view PlayersViewKey = u"Ctrl+J";
struct FieldMenuItem {
    FieldCommand command;
    std::u16string_view text;  // '&' before the access key
};
inline constexpr std::array FieldMenu = {
    FieldMenuItem{FieldCommand::Undo, u"&Desfazer"},
    FieldMenuItem{FieldCommand::None, u""},
    FieldMenuItem{FieldCommand::Cut, u"Recor&tar"},
    FieldMenuItem{FieldCommand::Copy, u"&Copiar"},
    FieldMenuItem{FieldCommand::Paste, u"C&olar"},
    // The clipboard's text read as the QuakeC compilers read a string.
    FieldMenuItem{FieldCommand::PasteEscapes, u"Colar escapes do &QuakeC"},
    FieldMenuItem{FieldCommand::Delete, u"&Excluir"},
    FieldMenuItem{FieldCommand::None, u""},
    FieldMenuItem{FieldCommand::SelectAll, u"&Selecionar tudo"},
    FieldMenuItem{FieldCommand::None, u""},
    // The selected text in the game's bronze, and back in white.
    FieldMenuItem{FieldCommand::Bronze, u"&Bronze"},
    FieldMenuItem{FieldCommand::White, u"B&ranco"},
    FieldMenuItem{FieldCommand::Symbols, u"Sí&mbolos do jogo"},
    FieldMenuItem{FieldCommand::None, u""},
    FieldMenuItem{FieldCommand::PlayersView, PlayersViewItem},
};

// The item of `command` in FieldMenu.
constexpr std::u16string_view FieldMenuText(FieldCommand command) {
    for (const FieldMenuItem& item : FieldMenu) {
        if (item.command == command) {
            return item.text;
        }
    }
    return {};
}

// The game's own symbols the windows offer, in the order shown (the
// fields' submenu "Símbolos do jogo", the companion's buttons), each by the
// name a screen reader reads: a choice inserts its byte's character
// (FieldCharacter) at the caret, as a paste of it. One of each look: the
// game draws 0x90-0x9F as it draws 0x10-0x1F.
struct GameSymbol {
    unsigned char byte;
    std::u16string_view name;
};
inline constexpr std::array GameSymbols = {
    GameSymbol{0x10, u"colchete dourado de abertura"},
    GameSymbol{0x11, u"colchete dourado de fechamento"},
    GameSymbol{0x12, u"algarismo dourado 0"},
    GameSymbol{0x13, u"algarismo dourado 1"},
    GameSymbol{0x14, u"algarismo dourado 2"},
    GameSymbol{0x15, u"algarismo dourado 3"},
    GameSymbol{0x16, u"algarismo dourado 4"},
    GameSymbol{0x17, u"algarismo dourado 5"},
    GameSymbol{0x18, u"algarismo dourado 6"},
    GameSymbol{0x19, u"algarismo dourado 7"},
    GameSymbol{0x1A, u"algarismo dourado 8"},
    GameSymbol{0x1B, u"algarismo dourado 9"},
    GameSymbol{0x1C, u"ponto"},
    GameSymbol{0x1D, u"início do separador"},
    GameSymbol{0x1E, u"meio do separador"},
    GameSymbol{0x1F, u"fim do separador"},
    GameSymbol{0x80, u"início da barra de rolagem"},
    GameSymbol{0x81, u"meio da barra de rolagem"},
    GameSymbol{0x82, u"fim da barra de rolagem"},
    GameSymbol{0x83, u"cursor da barra de rolagem"},
    GameSymbol{0x0D, u"seta para a direita"},
    GameSymbol{0x7F, u"seta para a esquerda"},
    GameSymbol{0x05, u"ponto do byte 0x05"},
    GameSymbol{0x0E, u"ponto do byte 0x0E"},
    GameSymbol{0x0F, u"ponto do byte 0x0F"},
    GameSymbol{0x01, u"símbolo do byte 0x01"},
    GameSymbol{0x02, u"símbolo do byte 0x02"},
    GameSymbol{0x03, u"símbolo do byte 0x03"},
    GameSymbol{0x04, u"símbolo do byte 0x04"},
    GameSymbol{0x06, u"símbolo do byte 0x06"},
    GameSymbol{0x07, u"símbolo do byte 0x07"},
    GameSymbol{0x08, u"símbolo do byte 0x08"},
    GameSymbol{0x09, u"símbolo do byte 0x09"},
    GameSymbol{0x0B, u"símbolo do byte 0x0B"},
};
inline constexpr std::u16string_view SymbolsGroupName = u"Símbolos do jogo";

// The balloon of Bronze or Branco without a selection: what to select.
inline constexpr std::u16string_view BronzeWithoutSelection =
    u"Selecione o texto que vai ficar em cor de bronze no jogo.";
inline constexpr std::u16string_view WhiteWithoutSelection =
    u"Selecione o texto em bronze que vai voltar a ser branco no jogo.";

// The characters a line may hold that fonts-wine's Fixedsys (Debian 12's)
// maps to a filled box instead of a glyph: the fields draw them in another
// fixed-pitch face.
inline constexpr std::u16string_view FieldFaceDrawsAsBoxes = u"€‚„…†‡ˆ‰‹‘’“”•–—˜™›";

// The pixel height of `points` at the design's 96 dpi: 8 points are 11.
constexpr int DesignPixels(int points) {
    return (points * DesignDpi + 36) / 72;
}

enum class Kind { Label, Field, Button };

struct Control {
    std::string_view name;
    Kind kind;
    Rect bounds;
    std::u16string_view text;
    // What a screen reader names it by; a label is named by its text.
    std::u16string_view accessibleName;
    std::u16string_view accessibleDescription;
};

// Top to bottom as drawn, which is the order a screen reader reads them
// in; the fields and Ok, in this order, are also the Tab order.
inline constexpr std::array Controls = {
    Control{"Label4",
            Kind::Label,
            {16, 8, 300, 13},
            u"Mensagem de boas-vindas (5 linhas de até 40 caracteres cada)",
            {},
            {}},
    Control{"Edit2",
            Kind::Field,
            {16, 24, 337, 23},
            {},
            u"Linha 1",
            u"Mensagem de boas-vindas, linha 1 de 5, até 40 caracteres"},
    Control{"Edit3",
            Kind::Field,
            {16, 48, 337, 23},
            {},
            u"Linha 2",
            u"Mensagem de boas-vindas, linha 2 de 5, até 40 caracteres"},
    Control{"Edit4",
            Kind::Field,
            {16, 72, 337, 23},
            {},
            u"Linha 3",
            u"Mensagem de boas-vindas, linha 3 de 5, até 40 caracteres"},
    Control{"Edit5",
            Kind::Field,
            {16, 96, 337, 23},
            {},
            u"Linha 4",
            u"Mensagem de boas-vindas, linha 4 de 5, até 40 caracteres"},
    Control{"Edit6",
            Kind::Field,
            {16, 120, 337, 23},
            {},
            u"Linha 5",
            u"Mensagem de boas-vindas, linha 5 de 5, até 40 caracteres"},
    Control{"Label5",
            Kind::Label,
            {16, 148, 237, 13},
            u"Dica: se for fazer um texto com menos de 5 linhas,",
            {},
            {}},
    Control{"Label6",
            Kind::Label,
            {16, 161, 224, 13},
            u"use as linhas do meio para o texto sair centrado",
            {},
            {}},
    Control{"Button2",
            Kind::Button,
            {280, 144, 73, 25},
            u"Ok",
            u"Ok",
            u"Grava a mensagem de boas-vindas em qwprogs.dat"},
};

// How wide label `index` may grow, in design pixels, where a face draws its
// text wider than the design's does: up to the next control on its rows to
// its right, else to the right edge of the widest control.
constexpr int LabelRoom(std::size_t index) {
    const Rect& label = Controls[index].bounds;
    int right = 0;
    for (const Control& control : Controls) {
        right = std::max(right, control.bounds.left + control.bounds.width);
    }
    for (const Control& control : Controls) {
        const Rect& other = control.bounds;
        const bool sameRows =
            other.top < label.top + label.height && label.top < other.top + other.height;
        if (sameRows && other.left >= label.left + label.width) {
            right = std::min(right, other.left);
        }
    }
    return right - label.left;
}

// Whether every label's text, as `width` measures it in a candidate face
// (in pixels at `dpi`), fits the room the design leaves it: the one test
// by which both windows pick the labels' size where their face is not the
// design's own.
template <typename Width>
bool LabelsFit(Width width, int dpi = DesignDpi) {
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i].kind == Kind::Label &&
            width(Controls[i].text) > (LabelRoom(i) * dpi + DesignDpi / 2) / DesignDpi) {
            return false;
        }
    }
    return true;
}

// Where field `line` (0 = the top line) is in Controls.
constexpr std::size_t FieldIndex(std::size_t line) {
    return 1 + line;
}
inline constexpr std::size_t OkIndex = 8;

// The box after the lines are written.
inline constexpr std::u16string_view Confirmation = u"Alteração de mensagem efetuada!";
// The box for a failure that is not the program's own.
inline constexpr std::u16string_view UnexpectedFailure = u"Erro inesperado.";
// Under the system's text, when the lines were written but could not be
// read back to confirm them.
inline constexpr std::u16string_view NotReadBackLine =
    u"A mensagem foi gravada, mas não pôde ser lida de volta para confirmar: confira o arquivo.";
// The stop icon's name for a screen reader.
inline constexpr std::u16string_view ErrorIconName = u"Erro";

}  // namespace kelvra::form
