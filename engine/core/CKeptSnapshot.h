#pragma once

#include <vector>

namespace korvix {

// A list kept, empty, from walk to walk, so that a walk over a snapshot
// allocates nothing once the list has grown; a walk nested in one under way
// gets a list of its own. The keeper must outlive its walks: the owner holds
// itself while it walks.
//
//   CKeptSnapshot<CSmartPointer<Base>>::CWalk walk(Snapshot);
//   walk.get() = list;
template <class TElement>
class CKeptSnapshot
{
public:
	// The list of one walk, emptied (its capacity kept) when the walk ends.
	class CWalk
	{
	public:
		explicit CWalk(CKeptSnapshot& keeper) : Keeper(keeper), Reused(!keeper.InUse), List(Reused ? keeper.List : Nested)
		{
			keeper.InUse = true;
		}
		CWalk(const CWalk&) = delete;
		CWalk& operator=(const CWalk&) = delete;
		~CWalk()
		{
			// the elements go now, the capacity stays
			List.clear();
			if (Reused)
				Keeper.InUse = false;
		}

		std::vector<TElement>& get() { return List; }

	private:
		CKeptSnapshot& Keeper;
		const bool Reused;
		std::vector<TElement> Nested;
		std::vector<TElement>& List;
	};

private:
	std::vector<TElement> List;
	bool InUse = false;
};

} // namespace korvix
