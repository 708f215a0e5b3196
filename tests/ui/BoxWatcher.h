// Records and closes every application-modal message box that appears while
// a test drives the window, as a user reading it and pressing OK would.
#pragma once

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

// Polls every 10 ms for the active modal message box, copies what it shows into a record and then
// closes it. The timer also fires in the event loop that a modal box runs, so a test can make a
// blocking call and look at boxes() once it returns. Records stay in the order the boxes appeared.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon;
    int buttons;
    bool okButton;
    QWidget* parent;
    Qt::WindowModality modality;
    Qt::WindowFlags flags;
    int width;
    // The caption's width in the box's face.
    int captionWidth;
    QString family;
    QString iconName;
};

class BoxWatcher {
  public:
    BoxWatcher() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start();
    }

    const std::vector<SeenBox>& boxes() const { return seen; }

  private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->isHidden()) {
            return;
        }
        const auto* iconLabel = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        // Recorded before closing, as the box may be gone afterwards. The parent is kept as a bare
        // pointer, good for comparing only while that widget lives.
        seen.push_back({box->text(), box->windowTitle(), box->icon(),
                        static_cast<int>(box->buttons().size()),
                        box->button(QMessageBox::Ok) != nullptr, box->parentWidget(),
                        box->windowModality(), box->windowFlags(), box->width(),
                        box->fontMetrics().horizontalAdvance(box->windowTitle()),
                        QFontInfo(box->font()).family(),
                        iconLabel != nullptr ? iconLabel->accessibleName() : QString()});
        // A box without an OK button is rejected instead, so its event loop still ends.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer timer;
    std::vector<SeenBox> seen;
};
