/*
 * Reads the held value by its kind: unset gives empty text and 0, a number gives
 * Numbers::plainText(), and a text goes through Numbers::readTyped(), whose empty result gives 0
 * and makes isNumeric() false.
 */
#include "platform/TextOrNumber.h"

#include "platform/Numbers.h"

QString TextOrNumber::toText() const
{
    switch (m_kind) {
    case Kind::Unset:
        return QString();
    case Kind::Text:
        return m_text;
    case Kind::Number:
        return Numbers::plainText(m_number);
    }
    return QString();
}

double TextOrNumber::toNumber() const
{
    switch (m_kind) {
    case Kind::Unset:
        return 0;
    case Kind::Text:
        return Numbers::readTyped(m_text).value_or(0);
    case Kind::Number:
        return m_number;
    }
    return 0;
}

bool TextOrNumber::isNumeric() const
{
    switch (m_kind) {
    case Kind::Unset:
        return false;
    case Kind::Text:
        return Numbers::readTyped(m_text).has_value();
    case Kind::Number:
        return true;
    }
    return false;
}
