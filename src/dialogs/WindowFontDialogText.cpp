// The text-box dialog's work on the text: opening on a new or an existing
// box, the sample and its measured box size, writing the box into the
// spread, OK and Cancel.
#include "dialogs/WindowFontDialog.h"

#include "app/AppContext.h"
#include "app/Answers.h"
#include "dialogs/TextBoxRules.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/LeadingNumber.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/XmlText.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopupFake.h"
#include "widgets/controls/SystemBeep.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace {

// Shows a pasted text as the box keeps it (TextPicture::keptText), each
// change in its place: a word processor's vertical tab or form feed becomes
// a new line and a character no project file can hold goes, so the sample,
// the box and the album opened again show the same lines.
void keepSampleText(QTextDocument* document)
{
    // The plain text has one character for each place of the document.
    const QString shown = document->toPlainText();
    if (TextPicture::keptText(shown) == shown)
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
        const QChar c = shown[i];
        if (c.isLowSurrogate() && i > 0 && shown[i - 1].isHighSurrogate()) {
            --i;
            continue;
        }
        const bool lineBreak = c == u'\v' || c == u'\f';
        if (!lineBreak && XmlText::carries(QString(c)))
            continue;
        cursor.setPosition(int(i));
        cursor.setPosition(int(i + 1), QTextCursor::KeepAnchor);
        cursor.insertText(lineBreak ? QStringLiteral("\n") : QString());
    }
    cursor.endEditBlock();
}

// Holds the sample to the longest text a box keeps: what is typed or
// pasted beyond it goes at once, with a beep, so the box saved is the box
// the album opens again (a file's longer text is cut when it is read).
void holdSampleToLongestText(QTextDocument* document)
{
    const QString shown = document->toPlainText();
    if (shown.size() <= TextPicture::kLongestText)
        return;
    qsizetype keep = TextPicture::kLongestText;
    if (shown.at(keep - 1).isHighSurrogate())
        --keep;
    QTextCursor cursor(document);
    cursor.setPosition(int(keep));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    SystemBeep::beep();
}

QString lastFont()
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QStringLiteral("lastFontUsed")).toString() : QString();
}

QString lastSize()
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QStringLiteral("lastFontSize")).toString() : QString();
}

// Sets a flag back on every way out of a scope.
struct Reopen {
    bool& flag;
    ~Reopen() { flag = true; }
};

QString decimal(qint64 value)
{
    return QLocale::c().toString(value);
}

} // namespace

bool WindowFontDialog::editsExistingBox() const
{
    return spreadToEdit && txtIndexToEdit >= 0 && txtIndexToEdit < spreadToEdit->txt.size();
}

QFont WindowFontDialog::measuringFont(double size) const
{
    QFont font(m_fonts->CurrentText());
    // One point is one pixel of the measuring picture (72 dots per inch).
    font.setPixelSize(std::max(1, int(size)));
    font.setBold(boldBool);
    font.setItalic(italicBool);
    font.setUnderline(underlineBool);
    return font;
}

int WindowFontDialog::getMaxFontSizeForSpread()
{
    if (!ccs || !ccs->currentSpread || !ccs->currentSpread->vqp)
        return 0;
    const double W = ccs->currentSpread->vqp->Width();
    // An empty sample is measured by its hint: the sizes fit the words the
    // area shows.
    const QString typed = m_sample->toPlainText();
    const QString text = typed.isEmpty() ? sampleHint() : typed;
    return TextBoxRules::largestFontSize([&](int size) { return measureWidth(measuringFont(size), text); }, W);
}

void WindowFontDialog::fillSizes(int largest, const std::function<bool(int size)>& selects)
{
    int selected = -1;
    for (int size : TextBoxRules::offeredSizes(largest)) {
        m_sizeList->addItem(decimal(size));
        if (selected < 0 && selects(size)) {
            selected = m_sizeList->count() - 1;
            m_sizeList->setCurrentRow(selected);
            TextFieldFontSize = decimal(size);
        }
    }
    if (selected >= 0)
        m_sizeList->scrollToItem(m_sizeList->item(std::max(0, selected - 2)), QAbstractItemView::PositionAtTop);
}

void WindowFontDialog::fillFonts(const std::function<bool(const QString& name)>& selects)
{
    const QStringList families = QFontDatabase::families();
    QStringList plain;
    QStringList at;
    for (const QString& name : families)
        (name.startsWith(QLatin1Char('@')) ? at : plain) << name;
    std::stable_sort(plain.begin(), plain.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    int selected = -1;
    for (const QString& name : plain + at) {
        m_fontList->addItem(name);
        if (selected < 0 && selects(name)) {
            selected = m_fontList->count() - 1;
            m_fontList->setCurrentRow(selected);
        }
    }
    if (selected >= 0)
        m_fontList->scrollToItem(m_fontList->item(std::max(0, selected - 2)), QAbstractItemView::PositionAtTop);
}

void WindowFontDialog::chooseDefaultFont()
{
    if (m_fontList->count() == 0)
        return;
    // The family the desktop's font resolves to ("Sans Serif" names no
    // installed family; "DejaVu Sans" does).
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QStringList wanted{QFontInfo(general).family(), general.family()};
    int row = 0;
    for (const QString& family : wanted) {
        const auto found = m_fontList->findItems(family, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            row = m_fontList->row(found.first());
            break;
        }
    }
    m_fontList->setCurrentRow(row);
    m_fontList->scrollToItem(m_fontList->item(std::max(0, row - 2)), QAbstractItemView::PositionAtTop);
    m_fonts->setCurrentText(m_fontList->item(row)->text());
}

void WindowFontDialog::showStyleStates()
{
    const auto state = [](bool on) { return on ? QStringLiteral("down") : QStringLiteral("up"); };
    m_bold->setState(state(boldBool));
    m_italic->setState(state(italicBool));
    m_underline->setState(state(underlineBool));
    // The centre wins when more than one switch is on, as in the sample.
    const bool centre = BevelButtonCenter;
    const bool left = !centre && BevelButtonLeft;
    const bool right = !centre && !left && BevelButtonRight;
    m_alignLeft->setState(state(left));
    m_alignCenter->setState(state(centre));
    m_alignRight->setState(state(right));
}

void WindowFontDialog::setup()
{
    if (spreadToEdit && ccs) {
        ccs->addUndoState(QStringLiteral("Previous Text"));
        if (ccs->currentSpread)
            m_previousText = ccs->currentSpread->History.at(ccs->currentSpread->CurrentStateIndex);
    }
    if (spreadToEdit)
        newText = false;
    shouldUpdateSample = false;
    {
        // The gate opens again however the filling ends.
        Reopen reopen{shouldUpdateSample};
        const int largest = getMaxFontSizeForSpread();
        const QString rememberedFont = lastFont().trimmed();
        const QString rememberedSize = lastSize().trimmed();
        if (editsExistingBox()) {
            const TextPicturePtr box = spreadToEdit->txt.at(txtIndexToEdit);
            editedBox = box;
            m_openingBox.emplace(*box);
            textCol = box->textcol;
            TextFieldHeight = decimal(box->height);
            TextFieldWidth = decimal(box->width);
            oldWidth = box->width;
            boldBool = box->isBold;
            italicBool = box->isItalic;
            underlineBool = box->isUnderlined;
            autosizeBool = box->isAutoSized;
            const QString j = box->justification;
            if (j.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
                BevelButtonCenter = true;
                BevelButtonRight = BevelButtonLeft = false;
            } else if (j.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0) {
                BevelButtonRight = true;
                BevelButtonLeft = BevelButtonCenter = false;
            } else if (j.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0) {
                BevelButtonLeft = true;
                BevelButtonRight = BevelButtonCenter = false;
            }
            lineSpacingText = TextBoxRules::lineSpacingText(box->linespacing);
            m_sample->setPlainText(box->textString);
            m_swatch->update();
            fillSizes(largest, [&](int size) { return size == box->fontSize; });
            fillFonts([&](const QString& name) {
                if (name.compare(box->fontName, Qt::CaseInsensitive) != 0)
                    return false;
                m_fonts->setCurrentText(box->fontName);
                return true;
            });
        } else {
            lineSpacingText = QStringLiteral("1");
            textCol = borderColor;
            m_swatch->update();
            if (!rememberedSize.isEmpty()) {
                const double wanted = leadingNumber(rememberedSize);
                fillSizes(largest, [&](int size) { return double(size) == wanted; });
            } else {
                fillSizes(largest, [&](int size) { return double(size) > largest / 3.0; });
            }
            fillFonts([&](const QString& name) { return name.compare(rememberedFont, Qt::CaseInsensitive) == 0; });
            if (!rememberedFont.isEmpty())
                m_fonts->setCurrentText(rememberedFont);
            if (!rememberedSize.isEmpty())
                m_sizes->setCurrentText(rememberedSize);
        }
        // A box always names its font: with none remembered (or an existing
        // box that named none) the desktop's own font is chosen, the one the
        // box would be drawn in, so the face shows it and OK writes it.
        if (m_fonts->CurrentText().trimmed().isEmpty())
            chooseDefaultFont();
        showStyleStates();
    }
    UpdateSample(true);
}

void WindowFontDialog::UpdateSample(bool fromSetup)
{
    if (!shouldUpdateSample)
        return;
    {
        // Restyling changes the document, which must not come back here.
        const QSignalBlocker quiet(m_sample);
        keepSampleText(m_sample->document());
        holdSampleToLongestText(m_sample->document());
        QTextCursor all(m_sample->document());
        all.select(QTextCursor::Document);
        QTextCharFormat chars;
        chars.setFontWeight(boldBool ? QFont::Bold : QFont::Normal);
        chars.setForeground(textCol.toQColor());
        chars.setFontPointSize(16);
        chars.setFontUnderline(underlineBool);
        chars.setFontItalic(italicBool);
        chars.setFontFamilies({m_fonts->CurrentText()});
        all.mergeCharFormat(chars);
        QTextBlockFormat blocks;
        if (BevelButtonCenter)
            blocks.setAlignment(Qt::AlignHCenter);
        else if (BevelButtonLeft)
            blocks.setAlignment(Qt::AlignLeft);
        else if (BevelButtonRight)
            blocks.setAlignment(Qt::AlignRight);
        blocks.setLineHeight(leadingNumber(lineSpacingText) * 100, QTextBlockFormat::ProportionalHeight);
        all.mergeBlockFormat(blocks);
        m_sample->setCurrentCharFormat(chars);
        const QColor c = textCol.toQColor();
        QPalette palette = m_sample->palette();
        palette.setColor(QPalette::Base, c.red() > 200 && c.green() > 200 && c.blue() > 200 ? Qt::black : Qt::white);
        m_sample->setPalette(palette);
    }
    m_sample->viewport()->update();
    m_swatch->update();

    // The text is taken whether or not the box sizes itself: a box that
    // keeps its size must not be written with an old text.
    // The box holds the text as it draws it and its file keeps it.
    convertedText = TextPicture::keptText(m_sample->toPlainText());
    convertedText.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("\n"));
    if (autosizeBool) {
        const QFont font = measuringFont(leadingNumber(m_sizes->CurrentText()));
        const qint64 step = truncatedInteger(leadingNumber(lineSpacingText) * std::trunc(measureAscent(font)));
        qint64 height = step;
        qint64 widest = 0;
        for (const QString& line : convertedText.split(QLatin1Char('\n'))) {
            widest = truncatedInteger(std::max(double(widest), measureWidth(font, line)));
            height += step;
        }
        TextFieldWidth = QLocale::c().toString(double(widest) * 1.1, 'f', 6);
        TextFieldHeight = decimal(height);
    }

    if (spreadToEdit && !fromSetup) {
        mapToSpread();
        if (ccs)
            ccs->DrawPreview(true, -1);
    }
}

void WindowFontDialog::mapToSpread()
{
    if (!ccs)
        return;
    auto box = std::make_shared<TextPicture>();
    box->fontName = m_fonts->CurrentText();
    box->fontSize = leadingInteger(m_sizes->CurrentText());
    box->isBold = boldBool;
    box->isItalic = italicBool;
    box->isUnderlined = underlineBool;
    box->isAutoSized = autosizeBool;
    box->textcol = textCol;
    box->textString = convertedText;
    box->width = leadingInteger(TextFieldWidth);
    box->height = leadingInteger(TextFieldHeight);
    if (BevelButtonCenter)
        box->justification = QStringLiteral("Center");
    else if (BevelButtonLeft)
        box->justification = QStringLiteral("Left");
    else if (BevelButtonRight)
        box->justification = QStringLiteral("Right");
    box->linespacing = leadingNumber(lineSpacingText);

    if (m_openingBox) {
        // An edited box is written only while it is still on the spread.
        if (!spreadToEdit || !spreadToEdit->vqp || !editedBox)
            return;
        const qsizetype index = spreadToEdit->txt.indexOf(editedBox);
        if (index < 0)
            return;
        box->left = editedBox->left;
        box->top = editedBox->top;
        box->width = TextBoxRules::editedBoxWidth(box->width, spreadToEdit->vqp->Width(), oldWidth);
        box->bgCol = editedBox->bgCol;
        spreadToEdit->txt[index] = box;
        editedBox = box;
        txtIndexToEdit = index;
    } else {
        const std::shared_ptr<Spread> spread = ccs->currentSpread;
        if (!spread || !spread->vqp || txtIndexToEdit != -1)
            return;
        TextBoxRules::placeNewBox(*box, spread->txt, spread->vqp->Width(), spread->vqp->Height());
        spread->txt.append(box);
        txtIndexToEdit = spread->txt.size() - 1;
        editedBox = box;
    }
    if (Preferences* prefs = appContext().prefs) {
        prefs->setValue(QStringLiteral("lastFontUsed"), m_fonts->CurrentText());
        prefs->setValue(QStringLiteral("lastFontSize"), m_sizes->CurrentText());
    }
}

void WindowFontDialog::ZSButtonPicture2_Action()
{
    if (m_sample->toPlainText().trimmed().isEmpty()) {
        Answers::notice(QStringLiteral("Text cannot be blank"));
        return;
    }
    mapToSpread();
    if (ccs)
        ccs->addUndoState(QStringLiteral("Add Text"));
    close();
}

void WindowFontDialog::ZSButtonPicture1_Action()
{
    if (!newText && spreadToEdit) {
        Spread& spread = *spreadToEdit;
        const bool stillLatest = m_previousText && spread.History.at(spread.CurrentStateIndex) == m_previousText
                                 && spread.CurrentStateIndex == spread.History.lastIndex();
        if (stillLatest) {
            ModuleUndoRedo::undo(&spread);
        } else if (m_openingBox && editedBox) {
            // Editor actions recorded states meanwhile: the box alone goes
            // back to what it was, as a step of its own.
            const qsizetype index = spread.txt.indexOf(editedBox);
            if (index >= 0) {
                spread.txt[index] = std::make_shared<TextPicture>(*m_openingBox);
                if (ccs)
                    ccs->addUndoState(QStringLiteral("Previous Text"));
            }
        }
    }
    close();
}
