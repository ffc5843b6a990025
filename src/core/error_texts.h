// The texts of error words, in code page 1252. A word without a text gives one that says so.
#pragma once

#include <string>

#include "pdu/error_words.h"

namespace tq4 {

// The full fixed tables.
std::string Text_DLLFehlerDeutsch(ErrorWord code);
std::string Text_DLLFehlerEnglisch(ErrorWord code);

// A smaller selection of the same texts, for hosts that name a connection.
std::string Text_DLLFehlerDeutsch_Instanz(ErrorWord code);
std::string Text_DLLFehlerEnglisch_Instanz(ErrorWord code);

// In the user's language (support/language.h), which knows another set of words.
std::string Text_DLLFehlerSprachabhaengig(ErrorWord code);

}  // namespace tq4
