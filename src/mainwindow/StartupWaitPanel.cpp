#include "mainwindow/StartupWaitPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartupWaitPanel::StartupWaitPanel(QWidget* parent, std::function<void()> stopWaiting)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StartupWaitPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    m_message = new QLabel(
        QStringLiteral("Folvane is asking its server whether a newer version is out. Your album opens as soon as "
                       "the server answers, or in a few seconds if it does not."),
        this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // A wrapped line needs a width of its own to be laid out whole.
    m_message->setFixedWidth(520);
    m_message->setMinimumHeight(m_message->heightForWidth(520));
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    m_openNow = new QPushButton(QStringLiteral("Open the Album Now"), this);
    m_openNow->setDefault(true);
    layout->addWidget(m_openNow, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Once: a second click finds nothing left to stop.
    connect(m_openNow, &QPushButton::clicked, this, [this, stop = std::move(stopWaiting)] {
        m_openNow->setEnabled(false);
        if (stop)
            stop();
    });
}
