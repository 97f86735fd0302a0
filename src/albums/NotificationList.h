#pragma once
// The home screen's list of proofing notifications for the selected album:
// the feedback list's rows, clicks and menu, drawn in the home screen's look.
#include "proofing/ui/FeedbackList.h"

class NotificationList : public FeedbackList {
public:
    explicit NotificationList(QWidget* parent = nullptr);
    void paintCell(QPainter& g, const QRect& cell, int row) const override;
};
