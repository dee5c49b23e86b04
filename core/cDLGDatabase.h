#pragma once
// The New database and Edit database dialogs: name, species (new only),
// owner and comments.
#include <fx.h>

class cDLGDatabase : public FXDialogBox {
  FXDECLARE(cDLGDatabase)
public:
  // speciesIndex < 0 builds the Edit dialog, without the species list.
  cDLGDatabase(FXWindow* owner, const FXString& title, int speciesIndex);
  cDLGDatabase(FXApp* app, const FXString& title, int speciesIndex);

  FXString getName() const { return name->getText(); }
  FXString getOwner() const { return owner->getText(); }
  FXString getComments() const { return comments->getText(); }
  int getSpeciesIndex() const { return species ? species->getCurrentItem() : -1; }
  // The stored texts show their start.
  void setName(const FXString& v);
  void setOwner(const FXString& v);
  void setComments(const FXString& v) { comments->setText(v); }
  void setSpeciesIndex(int i);
  FXTextField* nameField() const { return name; }
  FXTextField* ownerField() const { return owner; }
  void create() override;

protected:
  cDLGDatabase() {}

private:
  void build(int speciesIndex);
  FXTextField* name = nullptr;
  FXListBox* species = nullptr;
  FXTextField* owner = nullptr;
  FXText* comments = nullptr;
};
