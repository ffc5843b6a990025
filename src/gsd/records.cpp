// Creating, copying, finding and freeing the records that describe user parameters.
#include <algorithm>
#include <new>
#include <utility>

#include "gsd/query.h"
#include "tq4/gsd/parameters.h"

namespace {

// Returns 1 or 0, unlike the queries with their error codes. The count may be an int or an
// unsigned short, hence the comparison by value. With a limit of 10, counts 0 to 9 are accepted.
template <typename Entry, typename Count>
int append(Entry** array, Count* count, int limit) {
  if (array == nullptr || count == nullptr || std::cmp_less(*count, 0) || *count >= limit) {
    return 0;
  }
  // The old pointer in the slot is overwritten, not freed, so slots from *count on must own
  // nothing. A lack of memory gives null here instead of an exception.
  array[*count] = new (std::nothrow) Entry{};
  if (array[*count] == nullptr) {
    return 0;
  }
  // Counted only once the record exists. Callers find the new one at *count - 1.
  ++*count;
  return 1;
}

// The entries must come from `new`, as append makes them. Each slot is set to null and the count
// to 0, so a second call finds nothing to free.
template <typename Entry, typename Count>
int freeAll(Entry** array, Count* count) {
  if (array == nullptr || count == nullptr) {
    return 0;
  }
  for (int index = 0; index < *count; ++index) {
    delete std::exchange(array[index], nullptr);
  }
  *count = 0;
  return 1;
}

bool hasTexts(const Prm_Text_Def_Struct& list, int count) {
  return std::find(list.texts, list.texts + count, nullptr) == list.texts + count;
}

}  // namespace

int GSD_ExtUserPrmDataRefAngabenStructAnlegen(Ext_User_Prm_Data_Ref_Angaben_Struct** array, unsigned short* count) {
  return append(array, count, GSD_MAX_REFERENCES);
}

int GSD_PrmDataInfoStructAnlegen(Ext_User_Prm_Data_InfoStruct** array, int* count) {
  return append(array, count, GSD_MAX_DEFINITIONS);
}

int GSD_PrmTextDefStructAnlegen(Prm_Text_Def_Struct** array, int* count) {
  return append(array, count, GSD_MAX_TEXT_LISTS);
}

int GSD_PrmTextTextAngabeStructAnlegen(Prm_Text_Text_Angabe_Struct** array, int* count) {
  return append(array, count, GSD_MAX_TEXTS);
}

int GSD_AlleExtUserPrmDataRefAngabenStructLoeschen(Ext_User_Prm_Data_Ref_Angaben_Struct** array,
                                                   unsigned short* count) {
  return freeAll(array, count);
}

// Returns 1 even if an argument is null, where the function above returns 0.
int GSD_AllePrmTextTextAngabeStructLoeschen(Prm_Text_Text_Angabe_Struct** array, int* count) {
  freeAll(array, count);
  return 1;
}

int GSD_ExtUserPrmDataRefAngabenStructKopieren(Ext_User_Prm_Data_Ref_Angaben_Struct* destination,
                                               Ext_User_Prm_Data_Ref_Angaben_Struct* source) {
  if (destination == nullptr || source == nullptr) {
    return 0;
  }
  *destination = *source;
  return 1;
}

int GSD_PrmDataInfoStructKopieren(Ext_User_Prm_Data_InfoStruct* destination, Ext_User_Prm_Data_InfoStruct* source) {
  if (destination == nullptr || source == nullptr || source->valueCount > GSD_MAX_VALUES) {
    return 0;
  }
  Ext_User_Prm_Data_InfoStruct copy = *source;
  const int used = std::max<int>(source->valueCount, 0);
  // Only the values in use are taken over. With a valueCount of 2, values[0] and values[1] come
  // from the source and the rest stay those of the destination. A negative count is treated as 0
  // here but copied as it is.
  std::copy(destination->values + used, std::end(destination->values), copy.values + used);
  *destination = copy;
  return 1;
}

// Copies the texts themselves, not the pointers, so the destination needs its own text records for
// as many as the source has. All checks come before the first write, so a refusal changes nothing.
int GSD_PrmTextDefStructKopieren(Prm_Text_Def_Struct* destination, Prm_Text_Def_Struct* source) {
  if (destination == nullptr || source == nullptr || source->textCount < 0 || source->textCount > GSD_MAX_TEXTS ||
      !hasTexts(*source, source->textCount) || !hasTexts(*destination, source->textCount)) {
    return 0;
  }
  for (int index = 0; index < source->textCount; ++index) {
    *destination->texts[index] = *source->texts[index];
  }
  destination->number = source->number;
  destination->textCount = source->textCount;
  return 1;
}

// Gives -1 if the array is null or no entry matches; null entries are skipped.
int GSD_GetArrayIndexVonPrmDataInfoStruct(Ext_User_Prm_Data_InfoStruct** array, int count, unsigned short reference) {
  return tq4::gsd::indexOf(array, count, [&](const auto& definition) { return definition.reference == reference; });
}

int GSD_GetIndexVonPrmTextDefStruct(Prm_Text_Def_Struct** array, int count, int number) {
  // Compared by value, so a negative number cannot match a large unsigned one.
  return tq4::gsd::indexOf(array, count, [&](const auto& list) { return std::cmp_equal(list.number, number); });
}
