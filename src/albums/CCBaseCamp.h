#pragma once
// The home screen: the recent-albums panel and the new-album panel at one
// and the same place, one of them shown at a time, both kept centred
// across the screen's width.
#include <QWidget>

class CCMyAlbums;
class CCNewProject;
class HomeScreenHost;

class CCBaseCamp : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1042;
    static constexpr int DesignHeight = 572;

    explicit CCBaseCamp(HomeScreenHost* host, QWidget* parent = nullptr);

    CCMyAlbums* CCMyAlbums1() const { return m_myAlbums; }
    CCNewProject* CCNewProject1() const { return m_newProject; }

    // The new-album panel in place of the album list, at the list's place.
    void CCMyAlbums1_CreateNewProject();
    // An album is about to open: the list panel goes.
    void CCMyAlbums1_OpenProjectStart();
    // Back from the new-album panel to the list, at its place.
    void CCNewProject1_GoToMyAlbums();

    // left = (width - panel width) / 2, cut toward zero.
    static int centredLeft(int containerWidth, int panelWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void centrePanels();

    CCMyAlbums* m_myAlbums = nullptr;
    CCNewProject* m_newProject = nullptr;
};
