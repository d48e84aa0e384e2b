#pragma once

// "Import anagrafiche da file": picks a registry file, asks twice before the meet's clubs and
// athletes are replaced, loads it with the progress window and reports the outcome.
void importaAnagrafiche();
