#pragma once
// The feedback panel's page viewer: shows the comment page and nothing from
// elsewhere. It runs no script, follows no link (a click on one does
// nothing) and loads no resource that is not a local file, so a comment or
// a reply can never make the program reach out to the network.
#include <QTextBrowser>

class FeedbackViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit FeedbackViewer(QWidget* parent = nullptr);
    // Loads the page text; relative names are looked up in baseFolder.
    void LoadPage(const QString& page, const QString& baseFolder);
    // The resources asked for that were refused (for the checks).
    const QStringList& refused() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QStringList m_refused;
};
