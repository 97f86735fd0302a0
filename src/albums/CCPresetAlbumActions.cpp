// The preset album form's work: listing the catalogue's companies and sizes,
// choosing a size and its spread count, making an album of it, and, in the
// change-album-size window, moving the open album to it.
#include "albums/CCPresetAlbum.h"

#include "albums/AlbumFormHost.h"
#include "albums/AlbumFormParts.h"
#include "albums/AlbumGeometry.h"
#include "albums/AlbumSpreads.h"
#include "albums/PresetAlbumPreview.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/WholeNumbers.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

Q_DECLARE_METATYPE(std::shared_ptr<SupplierAlbum>)

using namespace AlbumFormParts;

namespace {
// The application's catalogue store as it stands now: every save and
// download replaces it, so it is never kept.
SupplierPreferences* catalogue()
{
    return dynamic_cast<SupplierPreferences*>(appContext().supplierPrefs);
}

// A holder's text for a size in inches: the shortest text that reads back
// to the same number.
QString inchText(double value)
{
    return AlbumGeometry::fieldNumber(value);
}

// Pixels at dpi dots per inch in inches; 0 when there is no such number (no
// resolution).
double inchesAt(double pixels, double dpi)
{
    const double inches = pixels / dpi;
    return std::isfinite(inches) ? inches : 0.0;
}
} // namespace

// ------------------------------------------------------------ selection

void CCPresetAlbum::OpenSequence()
{
    const SupplierPreferences* store = catalogue();
    const QStringList names = store ? store->getSavedSupplierNames() : QStringList();
    m_companies->DeleteAllRows();
    const QString lastCompany = preference("lastAlbumCompany");
    const QString lastSize = preference("lastAlbumSize");
    m_companies->Options << names;
    if (!lastCompany.isEmpty()) {
        m_companies->setCurrentText(lastCompany);
        m_companies->fireChange();
        m_sizes->setCurrentText(lastSize);
        m_sizes->fireChange();
    } else if (!m_companies->Options.isEmpty()) {
        m_companies->setCurrentText(m_companies->Options.first());
        m_companies->fireChange();
    }
}

void CCPresetAlbum::reshowChoices()
{
    const QString size = m_sizes->CurrentText();
    if (m_companies->CurrentText().isEmpty())
        return;
    m_companies->fireChange();
    if (!size.isEmpty()) {
        m_sizes->setCurrentText(size);
        m_sizes->fireChange();
    }
}

void CCPresetAlbum::ZSPopupAlbumCompanies_Change(const QString& text)
{
    changingSizesByCode = true;
    if (text.compare(QLatin1String("Custom..."), Qt::CaseInsensitive) == 0) {
        m_sizes->setVisible(false);
        changingSizesByCode = false;
        return;
    }
    m_sizes->setVisible(true);
    const SupplierPreferences* store = catalogue();
    currentSupplier = store ? store->getSupplier(text) : std::make_shared<Supplier>();
    m_sizes->DeleteAllRows();
    for (const auto& size : currentSupplier->AlbumSizes) {
        m_sizes->Options << size->Name;
        m_sizes->RowTags << QVariant::fromValue(size);
    }
    if (!m_sizes->Options.isEmpty()) {
        m_sizes->setCurrentText(m_sizes->Options.first());
        m_sizes->fireChange();
    }
    changingSizesByCode = false;
}

void CCPresetAlbum::ZSPopupAlbumSizes_Change(const QString&)
{
    changingSizesByCode = true;
    const auto size = m_sizes->getRowTag().value<std::shared_ptr<SupplierAlbum>>();
    if (!size) {
        changingSizesByCode = false;
        return;
    }
    currentSupplierAlbum = size;
    // A size without a resolution measures nothing: its holders read 0 and
    // the create action refuses it.
    const double dpi = double(size->DPI);
    m_height->setText(inchText(inchesAt(size->Height, dpi)));
    m_width->setText(inchText(inchesAt(size->Width, dpi)));
    m_trim->setText(inchText(size->Trim / 25.4));
    m_dpi->setText(QString::number(size->DPI));
    changingSizesByCode = false;
    fillSpreadCounts(*size);
}

void CCPresetAlbum::fillSpreadCounts(const SupplierAlbum& size)
{
    minSpreadCount = size.minSpreadCount;
    maxSpreadCount = size.maxSpreadCount;
    const bool limited = minSpreadCount != 0 && maxSpreadCount != 0;
    offerSpreadCounts(*m_spreadCount, limited ? minSpreadCount : kFewestSpreads,
                      limited ? maxSpreadCount : kMostSpreads);
}

// ------------------------------------------------------------ creating

void CCPresetAlbum::rememberChoices()
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    prefs->setValue(QStringLiteral("lastAlbumCompany"), m_companies->CurrentText());
    prefs->setValue(QStringLiteral("lastAlbumSize"), m_sizes->CurrentText());
    prefs->setValue(QStringLiteral("lastAlbumSpreadCount"), m_spreadCount->CurrentText());
}

QString CCPresetAlbum::albumUnits()
{
    // The preview decides the unit when it paints; a form that has not been
    // painted yet decides it the same way now rather than leave the album
    // without one.
    if (units.isEmpty())
        units = PresetAlbumPreview::decideUnits(m_sizes->CurrentText(), holderNumber(m_width), holderNumber(m_trim));
    // An album keeps the preview's "cm" as "mm".
    if (units.compare(QLatin1String("cm"), Qt::CaseInsensitive) == 0)
        units = QStringLiteral("mm");
    return units;
}

namespace {

bool sizeEntered(double width, double height, double dpi)
{
    return pageSizeEntered(width, height) && resolutionEntered(dpi);
}

void takePresetSize(FolvaneProject& album, const SupplierAlbum& size)
{
    const AlbumGeometry::PixelSize pixels =
        AlbumGeometry::presetPixels(size.Width, size.Height, size.Trim, double(size.DPI));
    album.setHeight(pixels.height);
    album.setWidth(pixels.width);
    album.Trim = pixels.trim;
}
} // namespace

void CCPresetAlbum::rezorAlbumtime()
{
    if (!currentSupplierAlbum) {
        QApplication::beep();
        return;
    }
    if (!nameEntered(m_name->textDefault()))
        return;
    if (!sizeEntered(holderNumber(m_width), holderNumber(m_height), holderNumber(m_dpi)))
        return;
    AlbumFormHost* host = albumFormHost();
    if (!host)
        return;

    auto album = std::make_shared<FolvaneProject>(QString(), false);
    album->Name = m_name->textDefault();
    album->Units = albumUnits();
    album->DPI = holderNumber(m_dpi);
    album->AlbumCompany = m_companies->CurrentText();
    album->AlbumCompanySize = m_sizes->CurrentText();
    album->loadSupplierAndSupplierAlbum();
    album->applyPrefsThenSupplierRequirements();
    takePresetSize(*album, *currentSupplierAlbum);
    const double count = AlbumGeometry::typedNumber(m_spreadCount->CurrentText());
    AlbumSpreads::appendEmptySpreads(*album, static_cast<qint64>(std::clamp(count, 0.0, double(FolvaneProject::kMostSpreads))));

    host->openCreatedAlbum(album);
    rememberChoices();
    if (Preferences* prefs = appContext().prefs)
        prefs->AddRecentAlbumSize(album->Width(), album->Height(), album->Units,
                                  truncatedInteger<int>(album->DPI), album->AlbumCompany,
                                  album->AlbumCompanySize);
    host->showEditorForNewAlbum();
}

// ------------------------------------------------------------ resize mode

void CCPresetAlbum::setup()
{
    if (forNewAlbum)
        return;
    if (!populateAlbumDetails())
        return;
    showResizeButtons(m_create, m_ok, m_cancel);
}

bool CCPresetAlbum::populateAlbumDetails()
{
    setTabOrder(m_name->TextField1(), m_width);
    setTabOrder(m_width, m_height);
    setTabOrder(m_height, m_trim);
    setTabOrder(m_trim, m_dpi);
    FolvaneProject* album = albumToResize(this);
    if (!album)
        return false;
    m_name->setTextDefault(album->Name);
    const QString& company = album->AlbumCompany;
    if (!company.isEmpty() && company.compare(QLatin1String("Custom"), Qt::CaseInsensitive) != 0) {
        m_companies->setCurrentText(company);
        m_companies->fireChange();
        if (!album->AlbumCompanySize.isEmpty()) {
            m_sizes->setCurrentText(album->AlbumCompanySize);
            m_sizes->fireChange();
        }
    }
    m_unitsMenu->setCurrentIndex(0);
    const double dpi = album->DPI;
    m_width->setText(inchText(inchesAt(album->Width(), dpi) / 2));
    m_height->setText(inchText(inchesAt(album->Height(), dpi)));
    m_trim->setText(inchText(inchesAt(album->Trim, dpi)));
    m_trimUnits->setText(QStringLiteral("inches"));
    m_dpi->setText(AlbumGeometry::fieldNumber(dpi));
    selectName(m_name);
    return true;
}

void CCPresetAlbum::ZSButtonPictureOK_Action()
{
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    QString spreadsNote;
    if (minSpreadCount != 0 && maxSpreadCount != 0 && album) {
        const qint64 n = album->Spreads.size();
        if (n > maxSpreadCount) {
            Answers::notice(QStringLiteral("Your current number of spreads (%1) exceeds the supplier's maximum "
                                           "number of spreads (%2).")
                                .arg(n)
                                .arg(maxSpreadCount));
            return;
        }
        if (n < minSpreadCount)
            spreadsNote = QStringLiteral("Also, your current number of spreads (%1) will increase to the supplier's "
                                         "minimum number of spreads (%2).")
                              .arg(n)
                              .arg(minSpreadCount);
    }
    if (!Answers::yesNo(resizeQuestion(spreadsNote)))
        return;
    if (!rezorAlbumtimeResize())
        return;
    closeHostWindow(this);
}

void CCPresetAlbum::ZSButtonPictureCancel_Action()
{
    closeHostWindow(this);
}

bool CCPresetAlbum::rezorAlbumtimeResize()
{
    AlbumFormHost* host = albumFormHost();
    FolvaneProject* album = host ? host->openAlbum() : nullptr;
    if (!currentSupplierAlbum || !album) {
        QApplication::beep();
        return false;
    }
    if (!sizeEntered(holderNumber(m_width), holderNumber(m_height), holderNumber(m_dpi)))
        return false;
    const std::shared_ptr<SupplierAlbum> size = currentSupplierAlbum;
    // Read before the refit begins: the window answers while it runs.
    const QString name = m_name->textDefault();
    const QString units = albumUnits();
    const double dpi = holderNumber(m_dpi);
    const QString company = m_companies->CurrentText();
    const QString sizeName = m_sizes->CurrentText();
    host->resizeOpenAlbum([&](FolvaneProject& a) {
        a.Name = name;
        a.Units = units;
        a.DPI = dpi;
        a.AlbumCompany = company;
        a.AlbumCompanySize = sizeName;
        a.loadSupplierAndSupplierAlbum();
        a.applyPrefsThenSupplierRequirements();
        takePresetSize(a, *size);
    });
    AlbumSpreads::appendEmptySpreads(*album, minSpreadCount);
    host->reloadOpenAlbum();
    if (Preferences* prefs = appContext().prefs)
        prefs->AddRecentAlbumSize(album->Width(), album->Height(), album->Units,
                                  truncatedInteger<int>(album->DPI), company, sizeName);
    rememberChoices();
    return true;
}
