#include "game/play/GBuildMenuTables.h"

namespace quellbay {

using korvix::NameId;

const std::vector<SBuildMenuRow>& gHotelsMenu()
{
	static const std::vector<SBuildMenuRow> rows = {
		{NameId("Camping1"), "scenes/images/GameMenu/Buttons/CampingButtonLock.png"},
		{NameId("Hostel1"), "scenes/images/GameMenu/Buttons/HostelButtonLock.png"},
		{NameId("GuestHouse1"), "scenes/images/GameMenu/Buttons/GuestHouseButtonLock.png"},
		{NameId("BusinessHotel1"), "scenes/images/GameMenu/Buttons/BusinessHotelButtonLock.png"},
		{NameId("HotelN51"), "scenes/images/GameMenu/Buttons/HotelN5ButtonLock.png"},
		{NameId("HotelN61"), "scenes/images/GameMenu/Buttons/HotelN6ButtonLock.png"},
	};
	return rows;
}

const std::vector<SBuildMenuRow>& gJoysMenu()
{
	static const std::vector<SBuildMenuRow> rows = {
		{NameId("Cafe"), "scenes/images/GameMenu/Buttons/CafeButtonLock.png"},
		{NameId("CityMall"), "scenes/images/GameMenu/Buttons/CityMallButtonLock.png"},
		{NameId("AquaPark"), "scenes/images/GameMenu/Buttons/AquaParkButtonLock.png"},
		{NameId("Statue"), "scenes/images/GameMenu/Buttons/StatueButtonLock.png"},
		{NameId("Garden"), "scenes/images/GameMenu/Buttons/GardenButtonLock.png"},
		{NameId("Memorial"), "scenes/images/GameMenu/Buttons/MemorialButtonLock.png"},
	};
	return rows;
}

const std::vector<SBuildMenuRow>& gFactoriesMenu()
{
	static const std::vector<SBuildMenuRow> rows = {
		{NameId("TruckStation"), "scenes/images/GameMenu/Buttons/TruckStationButtonLock.png"},
		{NameId("REAgency"), "scenes/images/GameMenu/Buttons/REAgencyButtonLock.png"},
		{NameId("PRAgency"), "scenes/images/GameMenu/Buttons/PRAgencyButtonLock.png"},
	};
	return rows;
}

const std::vector<SBuildMenuRow>* buildMenuOf(int category)
{
	switch (category) {
	case 0:
		return &gHotelsMenu();
	case 1:
		return &gFactoriesMenu();
	case 2:
		return &gJoysMenu();
	default:
		return nullptr;
	}
}

} // namespace quellbay
