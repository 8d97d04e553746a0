// A building place on sale: its price, the market's and the buyers' offers
// with their timers, and the panel refresh request.
#include "game/field/GBuildingNode.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CRandom.h"
#include "engine/core/NumberScan.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/TextNode.h"
#include "game/actors/GTimerDial.h"
#include "game/level/GGameEvents.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

void showDialChild(BaseNode* owner, float fraction)
{
	BaseNode* dial = owner ? owner->findChild(NameId("Progress"), 1) : nullptr;
	if (dial)
		showTimerDial(dial, fraction);
}

} // namespace

// Null means the place's own Configuration, which must then be set. A different configuration
// returns its bare sell price; the level's percentage applies to the place's own alone. With a
// sell price of 1000, a discount of 20 and a not-for-sale bonus of 50, a place that is neither
// owned nor for sale costs 1000 * 1.3 = 1300.
float GBuildingNode::getPrice(const GBuildingConfiguration* configuration) const
{
	if (!configuration)
		configuration = Configuration.get();
	const float price = configuration->getSellPrice();
	if (configuration != Configuration.get())
		return price;
	float percent = 0.f;
	if (LevelConfiguration) {
		const GLevelModifierValues& values = LevelConfiguration->getModifierValues();
		if (Owned) {
			percent = values.OwnedBuildingPriceBonus;
		} else {
			percent = -values.BuyBuildingPriceDiscount;
			// The surcharge is added to the negative discount, so the two make one percentage
			// instead of compounding.
			if (!ForSale && values.BuyNotForSaleBuildingPriceBonus > 0.f)
				percent += values.BuyNotForSaleBuildingPriceBonus;
		}
	}
	return price * (1.f + 0.01f * percent);
}

// Rounds the offer to whole thousands: a price of 12345 at a ratio of 1.1 is 13579.5, so 14000. An
// offer under 500 becomes 0, which updateSale treats as no price to show.
int32_t GBuildingNode::getOfferPrice() const
{
	const double thousands = roundHalfUp(static_cast<double>(getPrice()) * OfferRatio / 1000.0);
	return saturateToInt(roundHalfUp(thousands * 1000.0));
}

// The fraction is dropped: a draw of 1500.9 gives 1500 ms.
int32_t GBuildingNode::drawMs(const irr::core::vector2df& range) const
{
	return static_cast<int32_t>(getRandom()->rangeFloat(range.X, range.Y));
}

std::wstring GBuildingNode::priceText(float price) const
{
	const std::wstring amount = formatThousands(saturateToInt(roundHalfUp(price)), L',');
	CApplication* application = findApplication();
	CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
	return dictionary ? dictionary->format("MoneyDollar", amount) : amount;
}

void GBuildingNode::showPrice(float price)
{
	if (PriceText)
		PriceText->setText(priceText(price));
}

// The flag is stored before the price is shown because getPrice reads ForSale: a place that is not
// owned loses its not-for-sale surcharge at once.
void GBuildingNode::setForSale(bool forSale)
{
	ForSale = forSale;
	if (ForSaleNode) {
		ForSaleNode->setVisible(forSale);
		showPrice(getPrice());
		// Both parts are hidden first; below, a place that is not owned gets them back, while an
		// owned one shows its timer on the phone icon.
		for (const char* name : {"Progress", "Bg"})
			if (BaseNode* child = ForSaleNode->findChild(NameId(name), 1))
				child->setVisible(false);
	}
	// Leaves SaleTimer, SaleElapsed and BuyRequest as they were, so ending a sale does not by
	// itself withdraw a buyer's request.
	if (!forSale || !LevelConfiguration)
		return;
	playCue("ForSale");
	SaleElapsed = 0;
	// An owned place waits this long for a buyer to call; for any other it is the time the
	// market's offer stands.
	if (Owned) {
		SaleTimer = drawMs(LevelConfiguration->getBuildingsBuyRequestTime());
	} else {
		SaleTimer = drawMs(LevelConfiguration->getBuildingsSellTime());
		if (ForSaleNode) {
			if (BaseNode* progress = ForSaleNode->findChild(NameId("Progress"), 1)) {
				showTimerDial(progress, 0.f);
				progress->setVisible(true);
				progress->setState(NameId("Normal"), nullptr, NameId());
			}
			if (BaseNode* bg = ForSaleNode->findChild(NameId("Bg"), 1))
				bg->setVisible(true);
		}
	}
	setBuyRequest(false);
}

// The flag is stored even without a phone icon, since updateSale steers by it.
void GBuildingNode::setBuyRequest(bool buyRequest)
{
	BuyRequest = buyRequest;
	if (!PhoneIcon)
		return;
	PhoneIcon->setVisible(buyRequest);
	PhoneIcon->setTintColor(irr::video::SColor(0xFFFFFFFF));
	if (buyRequest) {
		playCue("BuyRequest");
		PhoneIcon->setState(NameId("Active"), nullptr, NameId());
	}
	// The dial is emptied when a request ends as well as when it starts, so no old fraction shows.
	if (BaseNode* progress = PhoneIcon->findChild(NameId("Progress"), 1)) {
		showTimerDial(progress, 0.f);
		progress->setVisible(true);
		progress->setChildrenState(NameId("Normal"), nullptr);
	}
}

// Puts an owned place back to waiting with a fresh period. BuyRequest is cleared before the normal
// price replaces the offer; the old OfferRatio may stay, as updateSale draws a new one with the
// next request.
void GBuildingNode::declineBuyRequest()
{
	SaleTimer = LevelConfiguration ? drawMs(LevelConfiguration->getBuildingsBuyRequestTime()) : 0;
	SaleElapsed = 0;
	setBuyRequest(false);
	showPrice(getPrice());
	postPanelRefresh();
}

// Ending the sale leaves the request and its timer alone, hence the decline after it. The last
// refresh lets the panel see the cleared problem too.
void GBuildingNode::resetSale()
{
	setForSale(false);
	declineBuyRequest();
	setProblem(EP_NONE);
	postPanelRefresh();
}

// Ends at most one period per call and drops the surplus: with a SaleTimer of 5000, reaching 5010
// restarts at 0, while exactly 5000 does not end it yet.
void GBuildingNode::updateSale(int32_t elapsedMs)
{
	// the periods stand still until the level is attached
	if (!LevelConfiguration)
		return;
	// Cues and posted events run foreign handlers; the reference keeps the place alive for the
	// member reads after them.
	CSmartPointer<BaseNode> self(this);
	SaleElapsed += elapsedMs;
	float price = 0.f;
	if (SaleElapsed > SaleTimer) {
		SaleElapsed = 0;
		if (!ForSale)
			return;
		// The market's offer lapses. The price stays 0, so the text remains as setForSale left it.
		if (!Owned) {
			setForSale(false);
			postPanelRefresh();
		} else if (BuyRequest) {
			SaleTimer = drawMs(LevelConfiguration->getBuildingsBuyRequestTime());
			setBuyRequest(false);
			postPanelRefresh();
			price = getPrice();
		} else {
			// The ratio must be drawn before the refresh is posted and getOfferPrice is called, or
			// both would work with the previous buyer's offer.
			const irr::core::vector2df& ratio = LevelConfiguration->getBuildingsBuyRequestPriceMultiplier();
			OfferRatio = getRandom()->rangeFloat(ratio.X, ratio.Y);
			SaleTimer = drawMs(LevelConfiguration->getBuildingsBuyRequestTimeWaiting());
			setBuyRequest(true);
			postPanelRefresh();
			price = static_cast<float>(getOfferPrice());
		}
	} else if (ForSale) {
		// 1500 ms of a 6000 ms period fills the dial to 0.25; a zero period would divide by zero
		// and counts as empty.
		const float fraction = SaleTimer > 0 ? static_cast<float>(SaleElapsed) / static_cast<float>(SaleTimer) : 0.f;
		if (Owned && BuyRequest) {
			showDialChild(PhoneIcon.get(), fraction);
			price = static_cast<float>(getOfferPrice());
		} else if (Owned) {
			price = getPrice();
		} else {
			showDialChild(ForSaleNode.get(), fraction);
			price = getPrice();
		}
	}
	if (PriceText && price > 0.f)
		showPrice(price);
}

// A place without the keyboard focus stays silent, so callers may post after any change.
void GBuildingNode::postPanelRefresh()
{
	if (!hasKeyboardFocus())
		return;
	CSmartPointer<BaseNode> self(this);
	CScopedEvent<GBuildingSelectionEvent> refresh(this, this);
	route(ERM_SELF_THEN_UP, refresh.get());
}

} // namespace quellbay
