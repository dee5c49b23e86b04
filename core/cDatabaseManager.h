#pragma once
// The database files of the databases folder, one per database.
#include <fx.h>

#include <functional>

#include "cDataResult.h"

class cDataLink;

struct sDatabaseObject {
  FXString path;
  FXString species;
  FXString name;
  FXString owner;
  FXString comments;
};

class cDatabaseManager {
public:
  // Makes the databases folder when it is missing. False, after a box naming
  // the folder and the reason, when it is not there and cannot be made.
  static bool makeFolder();
  // Files of a species ("*": every species), sorted by file name.
  static int getDatabaseCount(const FXString& species);
  static int getDatabaseCount();
  // One listing of the folder: its entries are the files it found.
  static kvList<sDatabaseObject> listDatabases(const FXString& species);
  static kvList<sDatabaseObject> listDatabases();
  // A database of the species with a display name that shows as this one
  // (kvShownName), ignoring case.
  static bool databaseExists(const FXString& name, const FXString& species);
  static bool databaseExists(const FXString& name);

  // The dialogs; each returns the file's path, or empty when nothing was made.
  static FXString newDatabase(int speciesIndex);
  static FXString editDatabase(const FXString& path);
  static FXString duplicateDatabase(const FXString& path);
  // Whether `path` is the database link's file (the open database, or the
  // last one opened), by file identity: another spelling of it counts.
  static bool isLinkFile(const FXString& path);
  // sender: the window asking (it stays open while the others are closed).
  // A file that cannot be deleted is told in a box.
  static bool removeDatabase(const FXString& path, FXObject* sender = nullptr);

  // Path in the databases folder for a display name and a lower-case species:
  // its letters and digits of any script, cut to whole characters where the
  // name would leave no room for its journal, "_N" on a clash; `own` (a file
  // being renamed) does not count as taken.
  static FXString databasePath(const FXString& name, const FXString& species, const FXString& own = FXString::null);
  // What stands against a display name typed in the New or Edit dialog: the
  // key of the error text, or null when the name can be used. Names are
  // taken as they show (kvShownName), as create and store keep them.
  // `current` is the edited database's own name (empty for a new one), which
  // it may keep; `taken` says whether a database of the species already has
  // a name.
  static const char* nameProblem(const FXString& name, const FXString& current,
                                 const std::function<bool(const FXString&)>& taken);
  // What the New dialog does after Accept; empty when no usable file was made.
  // Names are kept as they show (kvShownName), here and in store and the copy.
  static FXString createDatabase(const FXString& name, const FXString& species, const FXString& owner,
                                 const FXString& comments);
  // What the Edit dialog does after Accept, on the open link of the database:
  // stores the texts, closes it and moves the file to match the name; the
  // program's database is opened again. Empty when it failed.
  static FXString storeDatabase(cDataLink* link, const FXString& name, const FXString& owner,
                                const FXString& comments);
};
