#include "model/UndoHistory.h"

UndoHistory::UndoHistory()
    : m_owned(std::make_shared<List>())
{
}

UndoHistory UndoHistory::referenceTo(const UndoHistory& other)
{
    UndoHistory reference;
    reference.m_owned.reset();
    reference.m_referenced = other.list();
    return reference;
}

void UndoHistory::takeListOf(const UndoHistory& other)
{
    if (sameListAs(other))
        return;
    if (other.m_owned) {
        m_owned = other.m_owned;
        m_referenced.reset();
    } else {
        m_owned.reset();
        m_referenced = other.m_referenced;
    }
}

UndoHistory& UndoHistory::operator=(std::initializer_list<UndoRedoState> states)
{
    const std::shared_ptr<List> current = writableList();
    current->clear();
    for (const UndoRedoState& state : states)
        current->append(std::make_shared<UndoRedoState>(state));
    return *this;
}

std::shared_ptr<UndoHistory::List> UndoHistory::list() const
{
    return m_owned ? m_owned : m_referenced.lock();
}

std::shared_ptr<UndoHistory::List> UndoHistory::writableList()
{
    std::shared_ptr<List> current = list();
    if (!current) {
        // The owner of a referenced list is gone: start a list of our own.
        m_owned = std::make_shared<List>();
        m_referenced.reset();
        current = m_owned;
    }
    return current;
}

qsizetype UndoHistory::size() const
{
    const std::shared_ptr<List> current = list();
    return current ? current->size() : 0;
}

UndoRedoStatePtr UndoHistory::at(qsizetype i) const
{
    const std::shared_ptr<List> current = list();
    if (!current || i < 0 || i >= current->size())
        return nullptr;
    return current->at(i);
}

void UndoHistory::append(const UndoRedoStatePtr& state)
{
    writableList()->append(state);
}

void UndoHistory::truncate(qsizetype n)
{
    const std::shared_ptr<List> current = list();
    if (current && n >= 0 && n < current->size())
        current->resize(n);
}

bool UndoHistory::sameListAs(const UndoHistory& other) const
{
    const std::shared_ptr<List> mine = list();
    return mine && mine == other.list();
}
