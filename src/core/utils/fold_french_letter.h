#pragma once
// A lower-case letter without its French accent or cedilla: à, â, ä → a,
// é, è, ê, ë → e, î, ï → i, ô, ö → o, ù, û, ü → u, ç → c. Anything else
// comes back as it is, œ too (it folds to two letters). Narrower than
// foldForSearch, as the transaction search and the subscription keys compare.
char16_t foldFrenchLetter(char16_t lower);
