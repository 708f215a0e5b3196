// The main window: five entry fields, one per line of the welcome message,
// and Ok, which writes them into "qwprogs.dat".
#pragma once

#include <QWidget>

#include <QClipboard>
#include <QFont>

#include <array>
#include <memory>

#include "Balloons.h"
#include "Controls.h"
#include "PlayersWindow.h"
#include "SpareDescriptors.h"
#include "Validator.h"
#include "WelcomePatch.h"

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The selected text of field `line` in the game's bronze, or back in
    // white; without a selection, a balloon says what to select.
    void RecolourSelection(std::size_t line, bool bronze);
    // Opens the companion "Como os jogadores verão", or brings it up.
    void ShowPlayersView();
    // The character of a game symbol's byte at the caret of field `line`,
    // as a paste of it.
    void InsertSymbol(std::size_t line, unsigned char byte);
    // The companion, while it was opened once; none before.
    TPlayersView* PlayersView() const { return playersView.get(); }

    // Writes the five fields, as they stand, into the file, then confirms.
    // Failures are left to the caller: the outermost error reporting.
    void Button2Click();

  protected:
    // Enter on the focused Ok presses it, as Space does; pastes into a field
    // go through Paste.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Edit2 to Edit6, top line first.
    std::array<QLineEdit*, kelvra::MessageLineCount> Fields() const;
    void UseDesignFonts();
    // The five fields in their face, or all in the fallback face while a
    // line holds a character their face draws as a box.
    void DrawInOneFace();
    void PlaceOnScreen();
    // `text` pasted into field `line`: one trailing line break dropped, each
    // further line into the next field down, a refused character refusing
    // the whole paste; the user is told of whatever is not pasted.
    void Paste(std::size_t line, const QString& text, bool escapesRead = false);
    // "Colar escapes do QuakeC": the clipboard's text read with the command
    // line's --escapes rule, then pasted; a malformed escape, or a byte a
    // field cannot hold, is named in a balloon and nothing is pasted.
    void PasteEscapes(std::size_t line);
    kelvra::form::FieldTexts Texts() const;
    // Takes back the last paste in every field it filled, when the fields
    // still hold what it left; false when the undo is the field's own.
    bool UndoPaste();
    // A balloon at `field`, as the Windows edit control shows for an
    // unacceptable character.
    void ShowBalloon(QLineEdit* field, const QString& text);
    // A balloon at `under`, in `control`'s coordinates.
    void ShowBalloonAt(QWidget* control, QPoint under, const QString& text);

    // The controls, made from the design table.
    kelvra::DesignedControls controls;
    std::array<std::unique_ptr<kelvra::TMessageLineValidator>, kelvra::MessageLineCount> validators;
    kelvra::form::PasteUndo pasteUndo;
    // Tells how the game will show the recoloured character just typed,
    // else the first of `text`, which field `line` got.
    void TellOfGameColours(std::size_t line, const QString& text);
    QFont fieldFont;
    QFont fallbackFieldFont;
    QFont glyphFieldFont;
    std::unique_ptr<TPlayersView> playersView;
    // The field that last had the focus: the companion's symbols go there.
    std::size_t lastField = 0;
    // Released while a "Too many open files" box shows.
    kelvra::SpareDescriptors spare;
};
