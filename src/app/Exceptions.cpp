#include "app/Exceptions.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>

namespace {
QString demangledFrame(const char* symbol)
{
    // backtrace_symbols gives "binary(mangled+0xoff) [addr]".
    QString line = QString::fromLocal8Bit(symbol);
    const int open = line.indexOf(QLatin1Char('('));
    const int plus = line.indexOf(QLatin1Char('+'), open);
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name)
        return line;
    return line.left(open + 1) + QString::fromLocal8Bit(name.get()) + line.mid(plus);
}
} // namespace

QStringList currentCallStack(int skipFrames)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    QStringList stack;
    if (!symbols)
        return stack;
    for (int i = skipFrames; i < count; ++i)
        stack << demangledFrame(symbols.get()[i]);
    return stack;
}

FolvaneException::FolvaneException(const QString& message, int errorNumber)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_errorNumber(errorNumber)
    , m_stack(currentCallStack(2))
{
}

FolvaneException::FolvaneException(const QString& message, int errorNumber, const QString& systemReason)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_errorNumber(errorNumber)
    , m_systemReason(systemReason)
    , m_stack(currentCallStack(2))
{
}
