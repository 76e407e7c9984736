#pragma once

#include <QFont>
#include <QObject>
#include <QVector>

class QWidget;

namespace larkspan::ui {

// "Tahoma" 8 pt when the font is available (it is registered from the Wine fonts folder when
// present there), otherwise the desktop's sans-serif font at 8 pt.
QFont windowFont();

// The window font at another point size, bold or not.
QFont windowFont(int pointSize, bool bold);

// Keeps child controls anchored to their parent's right edge, as laid out at a design width:
// a control keeps its distance from the right edge, and a stretched control also keeps its
// left edge and grows or shrinks with the parent.
class RightAnchors : public QObject {
public:
    RightAnchors(QWidget* parent, int designWidth);

    // Moves widget with the right edge; its x and width at the design width are as set now.
    void follow(QWidget* widget);
    // Keeps widget's left edge and widens it with the parent.
    void stretch(QWidget* widget);

    // Places every control for the parent's current width.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchor {
        QWidget* widget;
        int rightGap;
        bool stretch;
    };
    void add(QWidget* widget, bool stretch);

    QWidget* parent_;
    int designWidth_;
    QVector<Anchor> anchors_;
};

} // namespace larkspan::ui
