#pragma once
// The General pane of the settings page: notification and preview check
// boxes, of which two are bound to the store: "Zeel! " to "NotifyZeel" and
// "Check for updates" to "CheckForUpdates". A bound key holds the box's
// state as "0" (unticked), "1" (ticked) or "2" (mixed); only those two can
// be changed. The page shows the pane when it has no Output pane or is asked
// for "General"; hidden or not, the pane loads and saves the two keys.
#include <QWidget>

class QCheckBox;
class QFrame;
class ZSLabelStandard;

class CCPrefGeneral : public QWidget {
    Q_OBJECT
public:
    explicit CCPrefGeneral(QWidget* parent = nullptr);

    QCheckBox* CheckBoxFullScreen() const { return m_fullScreen; }
    QFrame* Separator2() const { return m_separator2; }
    ZSLabelStandard* WQLabel2() const { return m_label2; }
    QCheckBox* CheckBoxZeelNotify() const { return m_zeelNotify; }
    QCheckBox* CheckBoxMultiNotify() const { return m_multiNotify; }
    QCheckBox* cd() const { return m_cd; }
    QCheckBox* CheckBoxPixelCrunch() const { return m_pixelCrunch; }
    QCheckBox* CheckBoxRemovalNotify() const { return m_removalNotify; }
    QCheckBox* CheckBoxReorder() const { return m_reorder; }
    QFrame* Separator3() const { return m_separator3; }
    ZSLabelStandard* WQLabel3() const { return m_label3; }
    QCheckBox* CheckBoxNonRGB() const { return m_nonRGB; }
    QCheckBox* CheckBoxMultipleProfiles() const { return m_multipleProfiles; }
    QCheckBox* CheckBoxSuperSize() const { return m_superSize; }
    QCheckBox* CheckBoxCheckForUpdates() const { return m_checkForUpdates; }

    // Sets the two bound boxes from the store.
    void loadGeneralPrefs();
    // Writes the two bound boxes' states into the store (not the file).
    void SaveGeneralPrefs();

    // The stored form of a box state, and back.
    static int storedState(const QCheckBox* box);
    static void setStoredState(QCheckBox* box, const QString& stored);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Open();

    QCheckBox* m_fullScreen;
    QFrame* m_separator2;
    ZSLabelStandard* m_label2;
    QCheckBox* m_zeelNotify;
    QCheckBox* m_multiNotify;
    QCheckBox* m_cd;
    QCheckBox* m_pixelCrunch;
    QCheckBox* m_removalNotify;
    QCheckBox* m_reorder;
    QFrame* m_separator3;
    ZSLabelStandard* m_label3;
    QCheckBox* m_nonRGB;
    QCheckBox* m_multipleProfiles;
    QCheckBox* m_superSize;
    QCheckBox* m_checkForUpdates;
};
