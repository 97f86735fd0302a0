#pragma once
// The one place through which lower layers (model, imaging, prefs, net) reach
// application-wide objects without including any window or widget header.
// The application fills it at start; tests fill it with fakes.
#include <QDateTime>
#include <QString>
#include <functional>

class Preferences;
class SupplierCatalogue;
class FolvaneProject;

struct AppContext {
    Preferences* prefs = nullptr;
    // The supplier catalogue store (a SupplierPreferences).
    SupplierCatalogue* supplierPrefs = nullptr;
    // The album open in the main window, or null.
    std::function<FolvaneProject*()> currentProject;
    // The open album's name, empty when none (the debug log's first field).
    std::function<QString()> currentAlbumName;
    // Clears the open album's flag that it is saved and synchronised
    // (FolvaneProject::changes); empty while there is no window.
    std::function<void()> clearSavedFlag;
    // App.today: the moment the application started. The application sets
    // it once at start; until then it holds the context's creation time.
    QDateTime today = QDateTime::currentDateTime();
};

// The process-wide context. Never null.
AppContext& appContext();
