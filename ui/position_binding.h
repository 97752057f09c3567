#pragma once

#include "playback/position_model.h"

#include <QObject>

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace tracktide {

// Ties the right-hand column's scroll bars and fields and the "Loop" check
// box to the position model: what the user does goes to the model, what the
// model changes is shown.
//
// The bars do not track: `valueChanged` is a changed value (a click, a key,
// a drag let go), `sliderMoved` is the thumb being dragged. Values the
// binding writes itself are neither news for the model nor drags (Qt also
// emits `sliderMoved` for a program's write while the thumb is held). A
// field's `textChanged` goes to the model whoever changed the text.
class PositionBinding : public QObject {
    Q_OBJECT

public:
    struct Row {
        QScrollBar* bar;
        QLineEdit* field;
    };
    struct Widgets {
        Row progress;
        Row selectStart;
        Row selectEnd;
        Row speed;
        QCheckBox* loop;
    };

    // Puts the widgets at the model's rows and Loop flag, then keeps both in
    // step.
    PositionBinding(PositionModel& model, const Widgets& widgets, QObject* parent = nullptr);

private:
    const Row& widgetsOf(PositionRow row) const;
    void bindRow(PositionRow row);
    void showModel();

    PositionModel& model_;
    Widgets w_;
    bool writing_ = false;  // the binding's own writes to the widgets
};

}  // namespace tracktide
