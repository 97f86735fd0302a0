#pragma once
// Help › Shortcut Keys: a card of the album editor's keyboard shortcuts,
// sixteen command and key pairs under the heading "Shortcut Key". A new
// window each time it is chosen, not modal and kept by nobody: several can
// be open at once, and each goes away when it is closed.
#include <QWidget>

class ZSButtonPicture;

class WindowShortcuts : public QWidget {
    Q_OBJECT
public:
    // `closeFace`: the picture of the close button ("greyok").
    explicit WindowShortcuts(QWidget* parent = nullptr, const QString& closeFace = QStringLiteral("greyok"));

    // The menu command: a new window, shown plainly, centred on `over`
    // (the main window) when given.
    static WindowShortcuts* open(const QWidget* over = nullptr);

    // The control of that name on the card (ZSButtonPicture2, ZSLabel1,
    // ZSLabel3 … ZSLabel34), or null.
    QWidget* control(const QString& name) const;
    ZSButtonPicture* ZSButtonPicture2() const { return m_close; }

    void ZSButtonPicture2_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls(const QString& closeFace);
    void Event_Open();

    ZSButtonPicture* m_close = nullptr;
    bool m_opened = false;
};
