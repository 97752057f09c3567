/*
 * Connects the position model in both directions to four rows of scroll bar and field and to the
 * Loop box. showModel first copies the model's ranges, steps, values, texts and loop flag into the
 * widgets. bindRow then sends each row's user changes to the model, and the model's signals write
 * back into the widgets. Each write back sets writing_ through a scoped rollback, so the handlers
 * recognise the binding's own writes and do not return them to the model.
 */
#include "position_binding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace tracktide {

PositionBinding::PositionBinding(PositionModel& model, const Widgets& widgets, QObject* parent)
    : QObject(parent), model_(model), w_(widgets) {
    showModel();
    for (PositionRow row : kPositionRows) bindRow(row);

    // Only the progress bar reports the thumb while it is dragged; the other bars report only
    // through valueChanged when the thumb is let go.
    connect(w_.progress.bar, &QScrollBar::sliderMoved, this, [this](int value) {
        if (!writing_) model_.dragProgress(value);
    });
    // The next tick reads what the user types into the progress field.
    connect(w_.progress.field, &QLineEdit::textEdited, &model_, &PositionModel::poke);
    connect(w_.loop, &QCheckBox::toggled, this, [this](bool on) {
        if (!writing_) model_.setLoop(on);
    });

    connect(&model_, &PositionModel::valueChanged, this, [this](PositionRow row, int value) {
        // QScopedValueRollback restores writing_ to its earlier value when the lambda returns.
        QScopedValueRollback ours(writing_, true);
        widgetsOf(row).bar->setValue(value);
    });
    connect(&model_, &PositionModel::rangeChanged, this, [this](PositionRow row, int minimum, int maximum) {
        QScopedValueRollback ours(writing_, true);
        widgetsOf(row).bar->setRange(minimum, maximum);
    });
    connect(&model_, &PositionModel::fieldTextChanged, this, [this](PositionRow row, const QString& text) {
        QScopedValueRollback ours(writing_, true);
        widgetsOf(row).field->setText(text);
    });
    connect(&model_, &PositionModel::loopChanged, this, [this](bool on) {
        QScopedValueRollback ours(writing_, true);
        w_.loop->setChecked(on);
    });
}

// Speed, and any value the switch does not name, falls through to the speed row.
const PositionBinding::Row& PositionBinding::widgetsOf(PositionRow row) const {
    switch (row) {
    case PositionRow::Progress:
        return w_.progress;
    case PositionRow::SelectStart:
        return w_.selectStart;
    case PositionRow::SelectEnd:
        return w_.selectEnd;
    case PositionRow::Speed:
        break;
    }
    return w_.speed;
}

void PositionBinding::showModel() {
    for (PositionRow row : kPositionRows) {
        const Row& widgets = widgetsOf(row);
        const RowRange range = model_.range(row);
        widgets.bar->setRange(range.minimum, range.maximum);
        widgets.bar->setSingleStep(range.smallStep);
        widgets.bar->setPageStep(range.largeStep);
        widgets.bar->setValue(model_.value(row));
        // A drag moves the thumb; the value changes when it is let go.
        widgets.bar->setTracking(false);
        widgets.field->setText(model_.fieldText(row));
    }
    w_.loop->setChecked(model_.loops());
}

void PositionBinding::bindRow(PositionRow row) {
    const Row& widgets = widgetsOf(row);
    connect(widgets.bar, &QScrollBar::valueChanged, this, [this, row](int value) {
        if (!writing_) model_.changeValue(row, value);
    });
    // Press and release go to the model even during the binding's own writes, so the model always
    // knows whether a thumb is held.
    connect(widgets.bar, &QScrollBar::sliderPressed, this, [this, row] { model_.holdThumb(row, true); });
    connect(widgets.bar, &QScrollBar::sliderReleased, this, [this, row] { model_.holdThumb(row, false); });
    // Also for text the program writes: a selection field moves its bar.
    connect(widgets.field, &QLineEdit::textChanged, this, [this, row](const QString& text) {
        if (!writing_) model_.changeFieldText(row, text);
    });
}

}  // namespace tracktide
