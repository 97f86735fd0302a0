#pragma once
// One spread's undo states, oldest first, and the record of one state.
//
// The live spread owns its list. A snapshot of the spread (the deep copy kept
// inside a state) refers to the same list without owning it, so the list
// never keeps itself alive through its own states; restoring a snapshot hands
// back the very same list.
#include <QImage>
#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>

class Spread;

struct UndoRedoState {
    QString Description;                 // the label of the editing action
    std::shared_ptr<Spread> spreadState; // the spread as it stood, without pictures
    QImage thumbnail;                    // room for a small picture; left empty
};

using UndoRedoStatePtr = std::shared_ptr<UndoRedoState>;

class UndoHistory {
public:
    // A new, empty list owned by this history.
    UndoHistory();
    // A reference to other's list that does not keep it alive.
    static UndoHistory referenceTo(const UndoHistory& other);
    // Takes other's list: owned when other owns it, referred to otherwise.
    // Keeps this list when both already name the same one.
    void takeListOf(const UndoHistory& other);
    // Replaces the states with copies of the given ones (a history set up
    // at once, as a test or a reader does).
    UndoHistory& operator=(std::initializer_list<UndoRedoState> states);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // size() - 1: -1 for an empty list.
    qsizetype lastIndex() const { return size() - 1; }
    // The state at i; null when i is outside the list.
    UndoRedoStatePtr at(qsizetype i) const;
    void append(const UndoRedoStatePtr& state);
    // Keeps the first n states.
    void truncate(qsizetype n);
    // Both name the same list object.
    bool sameListAs(const UndoHistory& other) const;

private:
    using List = QList<UndoRedoStatePtr>;
    std::shared_ptr<List> list() const;
    std::shared_ptr<List> writableList();

    std::shared_ptr<List> m_owned;
    std::weak_ptr<List> m_referenced;
};
