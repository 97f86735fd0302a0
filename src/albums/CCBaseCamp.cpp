#include "albums/CCBaseCamp.h"

#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"

#include <QResizeEvent>

CCBaseCamp::CCBaseCamp(HomeScreenHost* host, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCBaseCamp1"));
    resize(DesignWidth, DesignHeight);
    setFocusPolicy(Qt::NoFocus);

    m_myAlbums = new CCMyAlbums(this);
    m_myAlbums->setHost(host);
    m_myAlbums->setGeometry(128, 0, 786, DesignHeight);
    connect(m_myAlbums, &CCMyAlbums::CreateNewProject, this, &CCBaseCamp::CCMyAlbums1_CreateNewProject);
    connect(m_myAlbums, &CCMyAlbums::OpenProjectStart, this, &CCBaseCamp::CCMyAlbums1_OpenProjectStart);

    m_newProject = new CCNewProject(this);
    m_newProject->setGeometry(128, 577, 786, 589);
    m_newProject->setVisible(false);
    connect(m_newProject, &CCNewProject::GoToMyAlbums, this, &CCBaseCamp::CCNewProject1_GoToMyAlbums);
}

int CCBaseCamp::centredLeft(int containerWidth, int panelWidth)
{
    return static_cast<int>((containerWidth - panelWidth) / 2.0);
}

void CCBaseCamp::CCMyAlbums1_CreateNewProject()
{
    m_newProject->move(m_myAlbums->x(), m_myAlbums->y());
    m_newProject->setVisible(true);
    m_myAlbums->setVisible(false);
}

void CCBaseCamp::CCMyAlbums1_OpenProjectStart()
{
    m_myAlbums->setVisible(false);
}

void CCBaseCamp::CCNewProject1_GoToMyAlbums()
{
    m_myAlbums->move(m_newProject->x(), m_newProject->y());
    m_myAlbums->setVisible(true);
    m_newProject->setVisible(false);
}

void CCBaseCamp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list's height follows the home screen; its width does not.
    m_myAlbums->resize(m_myAlbums->width(), std::max(0, height() - m_myAlbums->y()));
    centrePanels();
}

void CCBaseCamp::centrePanels()
{
    m_myAlbums->move(centredLeft(width(), m_myAlbums->width()), m_myAlbums->y());
    m_newProject->move(centredLeft(width(), m_newProject->width()), m_newProject->y());
}
