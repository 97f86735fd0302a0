#include "proofing/SpreadNumberCheck.h"

SpreadNumberCheck::Next SpreadNumberCheck::afterNothing(Sent sent, qint64 number)
{
    switch (sent) {
    case Sent::Picture:
        // Sent with a number below 1 it went as a new spread already.
        return number >= 1 ? Next::AskHeld : Next::Refused;
    case Sent::Place:
    case Sent::Probe:
        return number >= 1 ? Next::SendAsNew : Next::Refused;
    case Sent::AsNew:
        break;
    }
    return Next::Refused;
}
