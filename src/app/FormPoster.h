#pragma once
// An asynchronous multipart form post. The crash report hands its form to
// one; the network layer and tests supply the implementation.
#include <QList>
#include <QPair>
#include <QString>

using FormFields = QList<QPair<QString, QString>>; // field name, contents, in order

class FormPoster {
public:
    virtual ~FormPoster() = default;
    // Replaces the request data with one form field per entry.
    virtual void SetFormData(const FormFields& form) = 0;
    // Posts the form set before; returns at once. The reply is dropped.
    virtual void postAsync(const QString& url, int timeoutSeconds) = 0;
    // Waits until every post started has ended; false when time ran out.
    virtual bool waitForFinished(int milliseconds) = 0;
};
