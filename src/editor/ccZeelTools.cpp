// The tools panel's value rows: the margin and border lock, the sliders and
// their numeric fields, and the wheel over the panel.
#include "editor/ccZeel.h"

#include "app/AppContext.h"
#include "app/Answers.h"
#include "editor/PreferenceColour.h"
#include "editor/preview/GroupHitTests.h"
#include "model/LeadingNumber.h"
#include "prefs/Preferences.h"

#include <QEvent>
#include <algorithm>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

QString wholeText(double value)
{
    return QString::number(static_cast<qint64>(value));
}

// Sets a slider's value without raising its ValueChanged.
template <class Slider>
void setQuietly(Slider* slider, double value)
{
    const bool fire = slider->FireChangedEvent;
    slider->FireChangedEvent = false;
    slider->setValue(value);
    slider->FireChangedEvent = fire;
}

// The margin, border, corner and stroke sliders leave text groups alone.
bool isStyleTarget(const ZeelGroupPtr& g)
{
    return g && g->selected && !EditorPreview::isTextGroup(*g);
}

// The opacity slider's looser test: any group whose first item is a text
// layer is left alone, whatever its number of items; a group without items
// has nothing to make transparent.
bool isOpacityTarget(const ZeelGroupPtr& g)
{
    if (!g || !g->selected || !g->baseLayer || g->baseLayer->sublayers.isEmpty())
        return false;
    const LayerPtr& first = g->baseLayer->sublayers.first();
    return !first || !first->ImagePath.contains(QLatin1String("THISISATEXTLAYER"));
}

} // namespace

void ccZeel::WQButtonText2_Action(ZSButtonIcon* b)
{
    WQSlider* margin = WQSliderMargin();
    WQSlider* border = WQSliderBorder();
    WQSliderDouble* linked = WQSliderDouble1();
    if (b->state() == QLatin1String("up")) {
        margin->joinedTop = false;
        border->joinedBottom = false;
        linked->setVisible(false);
        border->setVisible(true);
        margin->setVisible(true);
    } else if (b->state() == QLatin1String("down")) {
        TextFieldBorder()->setText(TextFieldMargin()->text());
        linked->rail1Top = margin->railTopPosition;
        linked->rail2Top = margin->height() + border->railTopPosition;
        linked->setValue(margin->value());
        border->setVisible(false);
        margin->setVisible(false);
        border->setValue(margin->value());
        linked->setVisible(true);
    }
}

void ccZeel::WQSliderMargin_ValueChanged(WQSlider* s)
{
    if (!currentSpread)
        return;
    const bool linked = WQButtonText2()->state() == QLatin1String("down");
    if (linked) {
        setQuietly(WQSliderBorder(), s->value());
        TextFieldBorder()->setText(TextFieldMargin()->text());
    }
    TextFieldMargin()->setText(wholeText(s->value()));
    for (const ZeelGroupPtr& g : currentSpreadGroups()) {
        if (!isStyleTarget(g))
            continue;
        g->margin = s->value();
        if (g->t)
            g->t->setMarginWidth(s->value());
        if (linked) {
            g->border = s->value();
            if (g->t)
                g->t->borderWidth = s->value();
        }
        // A group without a template or base layer keeps what it lacks; the
        // rest of the selection is styled all the same.
        if (g->baseLayer)
            refitGroup(g);
    }
    DrawPreview(true, -1);
}

// The border width (and, with the link button down, the margin) of every
// group the style tools act on, each group re-fitted, then one redraw.
void ccZeel::applyBorderToStyleTargets(double value, bool linked)
{
    for (const ZeelGroupPtr& g : currentSpreadGroups()) {
        if (!isStyleTarget(g))
            continue;
        g->border = value;
        if (g->t)
            g->t->borderWidth = value;
        if (linked) {
            g->margin = value;
            if (g->t)
                g->t->setMarginWidth(value);
        }
        if (g->baseLayer)
            refitGroup(g);
    }
    DrawPreview(true, -1);
}

void ccZeel::WQSliderBorder_ValueChanged(WQSlider* s)
{
    if (!currentSpread)
        return;
    const bool linked = WQButtonText2()->state() == QLatin1String("down");
    if (linked) {
        setQuietly(WQSliderMargin(), s->value());
        TextFieldMargin()->setText(TextFieldBorder()->text());
    }
    TextFieldBorder()->setText(wholeText(s->value()));
    applyBorderToStyleTargets(s->value(), linked);
}

void ccZeel::WQSliderDouble1_ValueChanged(WQSliderDouble* s)
{
    if (!currentSpread)
        return;
    TextFieldBorder()->setText(wholeText(s->value()));
    TextFieldMargin()->setText(TextFieldBorder()->text());
    // The double slider is one value for both, whatever the toggle shows.
    applyBorderToStyleTargets(s->value(), true);
}

void ccZeel::WQSliderRoundedCorners_ValueChanged(WQSlider* s)
{
    if (!currentSpread)
        return;
    TextFieldCorner()->setText(wholeText(s->value()));
    for (const ZeelGroupPtr& g : currentSpreadGroups())
        if (isStyleTarget(g))
            g->roundedCorner = s->value();
    DrawPreview(true, -1);
}

void ccZeel::WQSliderOpacity_ValueChanged(WQSlider* s)
{
    TextFieldOpacity()->setText(wholeText(s->value()));
    if (!currentSpread)
        return;
    for (const ZeelGroupPtr& g : currentSpreadGroups())
        if (isOpacityTarget(g))
            g->overallTransparency = s->value();
    DrawPreview(true, -1);
}

void ccZeel::WQSliderStroke_ValueChanged(WQSlider* s)
{
    TextFieldStroke()->setText(wholeText(s->value()));
    if (!currentSpread)
        return;
    for (const ZeelGroupPtr& g : currentSpreadGroups()) {
        if (!isStyleTarget(g))
            continue;
        g->insideStrokeWidth = static_cast<qint64>(s->value());
        if (g->t)
            g->t->insideStrokeWidth = s->value();
    }
    DrawPreview(true, -1);
}

void ccZeel::sliderFinishedChanging(const QString& undoLabel)
{
    if (!currentZG) {
        emit beep();
        return;
    }
    addUndoState(undoLabel);
}

void ccZeel::WQButtonlockBorder_action()
{
    WQSliderBorder()->setValue(WQSliderMargin()->value());
    TextFieldBorder()->setText(TextFieldMargin()->text());
    WQSliderMargin()->joinedTop = true;
    WQSliderBorder()->joinedBottom = true;
    WQSliderMargin()->update();
    WQSliderBorder()->update();
}

void ccZeel::WQColorSelectorStroke_Action()
{
    if (!currentSpread)
        return;
    // The picker is asked before the walk over the selected groups, which
    // only sets their colour: the groups are those selected once it closes.
    const QList<ZeelGroupPtr> groups = currentSpreadGroups();
    const auto first = std::find_if(groups.cbegin(), groups.cend(),
                                    [](const ZeelGroupPtr& g) { return g && g->selected; });
    if (first != groups.cend()) {
        QColor chosen = (*first)->strokeColor.toQColor();
        // A cancelled picker changes nothing and records nothing.
        if (!Answers::chooseColour(QStringLiteral("Choose a stroke color"), chosen))
            return;
        WQColorSelectorStroke()->c = chosen;
        WQColorSelectorStroke()->update();
        const Color colour = Color::fromQColor(chosen);
        for (const ZeelGroupPtr& g : currentSpreadGroups()) {
            if (!g || !g->selected)
                continue;
            if (g->t)
                g->t->strokeColor = colour;
            g->strokeColor = colour;
        }
    }
    addUndoState(QStringLiteral("Changed stroke color"));
    DrawPreview(true, -1);
}

WQSlider* ccZeel::sliderOfField(QLineEdit* field) const
{
    if (field == TextFieldMargin())
        return WQSliderMargin();
    if (field == TextFieldBorder())
        return WQSliderBorder();
    if (field == TextFieldCorner())
        return WQSliderRoundedCorners();
    if (field == TextFieldOpacity())
        return WQSliderOpacity();
    if (field == TextFieldStroke())
        return WQSliderStroke();
    return nullptr;
}

namespace {

qint64* storedNumberOf(ccZeel& z, QLineEdit* field)
{
    if (field == z.TextFieldMargin())
        return &z.origMargin;
    if (field == z.TextFieldBorder())
        return &z.origBorder;
    if (field == z.TextFieldCorner())
        return &z.origCorner;
    if (field == z.TextFieldOpacity())
        return &z.origOpacity;
    if (field == z.TextFieldStroke())
        return &z.origStroke;
    return nullptr;
}

QString commitLabel(ccZeel& z, QLineEdit* field, bool leaving)
{
    if (field == z.TextFieldMargin())
        return QStringLiteral("Adjusting margin");
    if (field == z.TextFieldBorder())
        return QStringLiteral("Adjusting border");
    if (field == z.TextFieldCorner())
        return QStringLiteral("Adjusting corners");
    if (field == z.TextFieldOpacity())
        return leaving ? QStringLiteral("Adjusting Opacity") : QStringLiteral("Adjusting opacity");
    return QStringLiteral("Adjusting stroke");
}

} // namespace

void ccZeel::textFieldGotFocus(QLineEdit* field)
{
    if (qint64* stored = storedNumberOf(*this, field))
        *stored = leadingInteger(field->text());
}

void ccZeel::commitField(QLineEdit* field, const QString& undoLabel)
{
    WQSlider* slider = sliderOfField(field);
    if (!slider)
        return;
    slider->setValue(leadingNumber(field->text()));
    // The slider clamps; with no spread open its handler shows nothing, so
    // the field is brought in line here.
    field->setText(wholeText(slider->value()));
    CanvasPreview()->setFocus(Qt::OtherFocusReason);
    addUndoState(undoLabel);
}

bool ccZeel::textFieldKeyDown(QLineEdit* field, int keyCode)
{
    if (keyCode != 9 && keyCode != 3 && keyCode != 13)
        return false;
    commitField(field, commitLabel(*this, field, false));
    return true;
}

void ccZeel::textFieldLostFocus(QLineEdit* field)
{
    qint64* stored = storedNumberOf(*this, field);
    // The remembered value is whole; the field's number is compared as it
    // stands, so 7.9 against a remembered 7 is a change.
    if (!stored || leadingNumber(field->text()) == double(*stored))
        return;
    commitField(field, commitLabel(*this, field, true));
}

bool ccZeel::RectangleTools_MouseWheel(WQRectangle*, int, int, int, int deltaY)
{
    ZSScrollBar* bar = ZSScrollBar2();
    if (!bar->isHidden())
        bar->setValue(bar->Value() + deltaY);
    return false;
}

bool ccZeel::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* field = qobject_cast<QLineEdit*>(watched); field && sliderOfField(field)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            textFieldGotFocus(field);
            break;
        case QEvent::FocusOut:
            textFieldLostFocus(field);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = 0;
            if (key->key() == Qt::Key_Tab)
                code = 9;
            else if (key->key() == Qt::Key_Enter)
                code = 3;
            else if (key->key() == Qt::Key_Return)
                code = 13;
            if (code != 0 && textFieldKeyDown(field, code))
                return true;
            break;
        }
        default:
            break;
        }
    }
    if (watched == RectangleTools() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint p = wheel->position().toPoint();
        // One wheel notch is one step.
        const int deltaY = -wheel->angleDelta().y() / 120;
        RectangleTools_MouseWheel(RectangleTools(), p.x(), p.y(), 0, deltaY);
    }
    return QWidget::eventFilter(watched, event);
}

// Left without a current group, the panel shows the design defaults. The
// values go through the controls' setters, so the sliders' own handlers run
// in between and restyle nothing while no group is selected. Groups still
// selected (a spread opened with several of them) keep their style: the
// sliders are then set without their events, and the linked margin follows
// the border as the handlers would make it. Each field is written after its
// slider so that it ends with the stored text.
void ccZeel::rejigTools()
{
    const Preferences* prefs = appContext().prefs;
    auto stored = [prefs](const char* key) {
        return prefs ? prefs->getValue(QString::fromLatin1(key)).toString().trimmed() : QString();
    };
    bool anySelected = false;
    for (const ZeelGroupPtr& g : currentSpreadGroups())
        anySelected = anySelected || (g && g->selected);
    auto set = [anySelected](auto* slider, double value) {
        if (anySelected)
            setQuietly(slider, value);
        else
            slider->setValue(value);
    };
    CanvasBGColor()->repaint();
    CanvasMarginColor()->repaint();
    WQSlider* margin = WQSliderMargin();
    WQSlider* border = WQSliderBorder();
    WQSliderDouble* linked = WQSliderDouble1();
    const QString borderDefault = stored("borderDefault");
    auto railsFromSingles = [&] {
        linked->rail1Top = margin->railTopPosition;
        linked->rail2Top = border->railTopPosition + margin->height();
    };
    if (stored("lockBorder").compare(QLatin1String("true"), Qt::CaseInsensitive) != 0) {
        margin->setVisible(true);
        border->setVisible(true);
        railsFromSingles();
        linked->setVisible(false);
        margin->joinedTop = false;
        border->joinedBottom = false;
        WQButtonText2()->setState(QStringLiteral("up"));
        set(border, leadingNumber(borderDefault));
        TextFieldBorder()->setText(borderDefault);
        const QString marginDefault = stored("marginDefault");
        set(margin, leadingNumber(marginDefault));
        TextFieldMargin()->setText(marginDefault);
    } else {
        WQButtonText2()->setState(QStringLiteral("down"));
        // A slider never drawn has no rail position yet.
        if (margin->railTopPosition == -1) {
            margin->repaint();
            border->repaint();
        }
        margin->setVisible(false);
        border->setVisible(false);
        railsFromSingles();
        linked->setVisible(true);
        set(linked, leadingNumber(borderDefault));
        set(border, leadingNumber(borderDefault));
        if (anySelected) {
            setQuietly(margin, leadingNumber(borderDefault));
            TextFieldMargin()->setText(borderDefault);
        }
        TextFieldBorder()->setText(borderDefault);
    }
    const std::optional<Color> stroke = colourFromPreference(stored("strokeColorDefault"));
    WQColorSelectorStroke()->c = stroke ? stroke->toQColor() : QColor(0, 0, 0);
    WQColorSelectorStroke()->repaint();
    const QString strokeWidth = stored("insideStrokeWidth");
    set(WQSliderStroke(), leadingNumber(strokeWidth));
    WQSliderStroke()->repaint();
    TextFieldStroke()->setText(strokeWidth);
    TextFieldStroke()->repaint();
}
