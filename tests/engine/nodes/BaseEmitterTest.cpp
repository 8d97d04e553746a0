/*
 * Drives particle emitters by hand, tick by tick, and checks what they add to a particle array and
 * what time they carry over. The other half covers their settings: saving and loading through
 * property containers, the property tables, cloning, reading XML and creation by class name.
 * Settings go by two sets of names that must not be mixed: a container or file says
 * AccelerationXRange where the table's row says AccelXRange. Tests in which particles are made
 * hold a CScopedRandom, and their ranges mostly have equal ends, so that the expected values are
 * exact.
 */
#include "engine/core/CTimerManager.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/EmitterFactory.h"
#include "engine/nodes/PointEmitter.h"
#include "engine/nodes/RectangleEmitter.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/CPropertyDataVector2d.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/SceneFileFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;

CSmartPointer<PointEmitter> makePointEmitter()
{
	return CSmartPointer<PointEmitter>::adopt(new PointEmitter(ContentId(nullptr, "sparks")));
}

// Keeps the container's order, so comparing the result also checks the order in which settings are
// saved.
std::vector<std::string> namesOf(const CPropertyContainer& container)
{
	std::vector<std::string> names;
	for (int i = 0; i < container.getCount(); ++i)
		names.push_back(container.getNameAt(i));
	return names;
}

std::vector<std::string> rowsOf(const EmitterPropertyTable& table)
{
	std::vector<std::string> names;
	for (const auto& row : table)
		names.push_back(row.Name);
	return names;
}

// What 30 ms ticks add to an array, and what they leave in the accumulator.
TEST(BaseEmitter, TicksPayForWholeParticles)
{
	// A rate of 10 per second means one particle every 100 ms: four ticks make 120 ms, which pays
	// for one and leaves 20. At 100 per second a tick pays for 3. With 8 of 10 places taken only 2
	// of those fit, and the third is dropped with its time spent, so the accumulator is 0 and no
	// burst follows when room appears.
	const struct
	{
		const char* Name;
		vector2df PPSRange;
		uint32_t Capacity;
		uint32_t Prefilled;
		// These are totals in the array, with the prefilled particles included.
		std::vector<uint32_t> CountAfterEachTick;
		float Accumulated;
	} cases[] = {
		{"the 100 ms interval is reached at 120 ms", {10.f, 10.f}, 500, 0, {0, 0, 0, 1}, 20.f},
		{"several particles in one tick", {100.f, 100.f}, 500, 0, {3, 6}, 0.f},
		{"a full array still pays for what is owed", {100.f, 100.f}, 500, 500, {500, 500}, 0.f},
		{"what has no room is not carried over", {100.f, 100.f}, 10, 8, {10, 10}, 0.f},
		{"no particles at a rate of 0", {0.f, 0.f}, 500, 0, {0, 0, 0, 0, 0}, 0.f},
		{"a negative rate counts as 0", {-50.f, -20.f}, 500, 0, {0, 0, 0}, 0.f},
	};
	test::CScopedRandom random;
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.Name);
		auto emitter = makePointEmitter();
		emitter->setPPSRange(entry.PPSRange);
		ParticleArray particles(entry.Capacity);
		// Raises the count without the emitter, so that the array starts out partly or completely
		// full.
		particles.grow(entry.Prefilled);
		emitter->setParticles(&particles);
		for (size_t tick = 0; tick < entry.CountAfterEachTick.size(); ++tick) {
			// The result tells the timer to go on, and it stays true even when the array is full
			// or the rate is 0.
			EXPECT_TRUE(emitter->onTick(BaseEmitter::TickInterval));
			EXPECT_EQ(particles.getCount(), entry.CountAfterEachTick[tick]) << "tick " << tick + 1;
		}
		EXPECT_FLOAT_EQ(emitter->getAccumulatedTime(), entry.Accumulated);
	}
}

TEST(BaseEmitter, WithoutAnArrayTheTimerEnds)
{
	test::CScopedRandom random;
	auto timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	auto emitter = makePointEmitter();
	EXPECT_EQ(emitter->getInterval(), 30u);
	// Setting the same manager twice must not register the emitter twice; a second timer would
	// double its rate.
	emitter->setTimerManager(timers.get());
	emitter->setTimerManager(timers.get());
	EXPECT_EQ(timers->getTimerCount(), 1u);
	// One full interval makes the timer fire. As there is no array to fill, the emitter ends its
	// timer and also forgets the manager.
	timers->update(30);
	EXPECT_EQ(emitter->getTimerManager(), nullptr);
	EXPECT_EQ(timers->getTimerCount(), 0u);

	// the base class adds nothing, and its timer goes on
	auto base = CSmartPointer<BaseEmitter>::adopt(new BaseEmitter(ContentId()));
	EXPECT_TRUE(base->onTick(30));
}

// A particle's colour and scale reach their end values as it dies.
TEST(BaseEmitter, ColourAndScaleChangePerSecondOverTheLifetime)
{
	// A change is the end value minus the start value, divided by the lifetime in seconds. Alpha
	// goes from 1 to 0, so over 2 s it changes by -0.5 per second; scale goes from 1 to 3, so over
	// 0.5 s it changes by 4. A lifetime of 0 must give 0 and not a division by zero.
	const struct
	{
		const char* Name;
		vector2df LifeTimeRange;
		uint32_t LifeTime;
		float AlphaChange;
		float ScaleChange;
	} cases[] = {
		{"two seconds", {2000.f, 2000.f}, 2000, -0.5f, 1.f},
		{"half a second", {500.f, 500.f}, 500, -2.f, 4.f},
		{"no lifetime gives no change", {0.f, 0.f}, 0, 0.f, 0.f},
		{"a negative lifetime counts as 0", {-300.f, -100.f}, 0, 0.f, 0.f},
	};
	test::CScopedRandom random;
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.Name);
		auto emitter = makePointEmitter();
		// At 1000 per second a particle is due every millisecond, so the single tick below makes
		// 30.
		emitter->setPPSRange({1000.f, 1000.f});
		emitter->setLifeTimeRange(entry.LifeTimeRange);
		// opaque blue to transparent blue, scale 1 to 3
		emitter->getParticleSettings().ColorStart = irr::video::SColor(0xFF0000FF);
		// The colour is packed as alpha, red, green, blue. The blue byte is FF at both ends, so
		// alpha is the only channel that changes.
		emitter->getParticleSettings().ColorEnd = irr::video::SColor(0x000000FF);
		emitter->getParticleSettings().ScaleRange = vector2df(1.f, 3.f);
		ParticleArray particles(500);
		emitter->setParticles(&particles);
		emitter->onTick(30);
		ASSERT_EQ(particles.getCount(), 30u);
		const Particle& particle = particles[0];
		// A new particle starts at age 0; the 30 ms of the tick that made it are not counted.
		EXPECT_EQ(particle.Age, 0u);
		EXPECT_EQ(particle.LifeTime, entry.LifeTime);
		EXPECT_FLOAT_EQ(particle.Blue, 1.f);
		EXPECT_FLOAT_EQ(particle.Alpha, 1.f);
		EXPECT_FLOAT_EQ(particle.Red, 0.f);
		EXPECT_FLOAT_EQ(particle.AlphaChange, entry.AlphaChange);
		EXPECT_EQ(particle.RedChange, 0.f);
		EXPECT_EQ(particle.GreenChange, 0.f);
		EXPECT_EQ(particle.BlueChange, 0.f);
		EXPECT_FLOAT_EQ(particle.Scale, 1.f);
		EXPECT_FLOAT_EQ(particle.ScaleChange, entry.ScaleChange);
	}
}

TEST(BaseEmitter, SavesWhatDiffersFromTheDefaults)
{
	auto emitter = makePointEmitter();
	// An untouched emitter saves nothing, so a default value never appears in a file, and changing
	// a default changes what older files mean.
	CPropertyContainer defaults;
	emitter->saveProperties(defaults);
	EXPECT_EQ(defaults.getCount(), 0);

	emitter->setName("Sparks");
	emitter->setLifeTimeRange({1000.f, 1000.f});
	emitter->getParticleSettings().AccelerationYRange = vector2df(0.f, 9.f);
	emitter->getParticleSettings().ColorVariation = 0.25f;
	CPropertyContainer saved;
	emitter->saveProperties(saved);
	// The order is that of saving, not of the calls above. The names are the container's, as in
	// AccelerationYRange.
	EXPECT_EQ(namesOf(saved),
		(std::vector<std::string>{"Name", "LifeTimeRange", "AccelerationYRange", "ColorVariation"}));

	// a whole round trip through every setting of both classes
	auto rectangle = CSmartPointer<RectangleEmitter>::adopt(new RectangleEmitter(ContentId()));
	rectangle->setName("Rain");
	rectangle->setPPSRange({5.f, 8.f});
	rectangle->setXRange({1.f, 2.f});
	rectangle->setYRange({3.f, 4.f});
	EmitterParticleSettings& settings = rectangle->getParticleSettings();
	settings.VelocityXRange = vector2df(1.f, 2.f);
	settings.VelocityYRange = vector2df(3.f, 4.f);
	settings.AccelerationXRange = vector2df(5.f, 6.f);
	settings.AccelerationYRange = vector2df(7.f, 8.f);
	settings.AngleRange = vector2df(-10.f, 10.f);
	settings.AngVelocityRange = vector2df(-90.f, 90.f);
	settings.ColorStart = irr::video::SColor(0x80FF0000);
	settings.ColorEnd = irr::video::SColor(0x0000FF00);
	settings.ColorVariation = 0.5f;
	settings.ScaleRange = vector2df(0.5f, 2.f);
	settings.ScaleVariation = 0.1f;
	CPropertyContainer all;
	rectangle->saveProperties(all);
	// Name, PPSRange, XRange and YRange make 4, and the particle settings add 11. LifeTimeRange
	// was left at its default and is therefore not among them.
	EXPECT_EQ(all.getCount(), 15);
	auto loaded = CSmartPointer<RectangleEmitter>::adopt(new RectangleEmitter(ContentId()));
	loaded->loadProperties(all);
	CPropertyContainer again;
	// Saving the loaded emitter again exposes a setting that was lost on the way: it would be back
	// at its default and missing from this container.
	loaded->saveProperties(again);
	// The names must agree before the loop, which compares the values by position.
	ASSERT_EQ(namesOf(again), namesOf(all));
	for (int i = 0; i < all.getCount(); ++i)
		EXPECT_TRUE(again.getPropertyDataAt(i)->equals(all.getPropertyDataAt(i))) << all.getNameAt(i);
}

TEST(BaseEmitter, LoadTakesWhatIsPresentAndZeroForAnotherKind)
{
	auto emitter = makePointEmitter();
	emitter->setLifeTimeRange({100.f, 200.f});
	emitter->getParticleSettings().AccelerationXRange = vector2df(1.f, 1.f);
	CPropertyContainer container;
	// The first four entries hold a kind their setting does not use. The number becomes the text
	// "5" for the name, while a float for a range and a vector for a colour or a float all give
	// zero. LifeTimeRange is absent and keeps its 100 to 200.
	container.addInt("Name", 5);
	container.addFloat("PPSRange", 3.f);
	container.addVector2d("ColorStart", {1.f, 1.f});
	container.addVector2d("ScaleVariation", {1.f, 1.f});
	// the table's name of the row is not a file's name
	container.addVector2d("AccelXRange", {7.f, 7.f});
	container.addVector2d("AccelerationYRange", {2.f, 3.f});
	emitter->loadProperties(container);

	EXPECT_EQ(emitter->getName(), "5");
	EXPECT_TRUE(isSameRange(emitter->getPPSRange(), {0.f, 0.f}));
	EXPECT_TRUE(isSameRange(emitter->getLifeTimeRange(), {100.f, 200.f}));
	const EmitterParticleSettings& settings = emitter->getParticleSettings();
	EXPECT_EQ(settings.ColorStart.color, 0u);
	EXPECT_EQ(settings.ScaleVariation, 0.f);
	EXPECT_TRUE(isSameRange(settings.AccelerationXRange, {1.f, 1.f}));
	EXPECT_TRUE(isSameRange(settings.AccelerationYRange, {2.f, 3.f}));

	// a setting in the first place of the block is read too
	auto first = makePointEmitter();
	CPropertyContainer alone;
	alone.addVector2d("VelocityXRange", {4.f, 5.f});
	first->loadProperties(alone);
	EXPECT_TRUE(isSameRange(first->getParticleSettings().VelocityXRange, {4.f, 5.f}));
}

TEST(BaseEmitter, PropertyTablesListTheRowsInOrder)
{
	// These are the names of table rows, so they have the short AccelXRange and AccelYRange. Both
	// derived classes list them after their own rows, and those after the rows of the base.
	const std::vector<std::string> shared = {"VelocityXRange", "VelocityYRange", "AccelXRange", "AccelYRange",
		"AngleRange", "AngVelocityRange", "ColorStart", "ColorEnd", "ColorVariation", "ScaleRange", "ScaleVariation"};
	std::vector<std::string> point = {"Name", "PPSRange", "LifeTimeRange", "RadiusRange"};
	point.insert(point.end(), shared.begin(), shared.end());
	std::vector<std::string> rectangle = {"Name", "PPSRange", "LifeTimeRange", "XRange", "YRange"};
	rectangle.insert(rectangle.end(), shared.begin(), shared.end());
	EXPECT_EQ(rowsOf(BaseEmitter::classPropertyTable()), (std::vector<std::string>{"Name", "PPSRange", "LifeTimeRange"}));
	EXPECT_EQ(rowsOf(PointEmitter::classPropertyTable()), point);
	EXPECT_EQ(rowsOf(RectangleEmitter::classPropertyTable()), rectangle);

	auto emitter = makePointEmitter();
	// Addresses are compared, so the object answers with the one shared table of its class and not
	// with a copy.
	EXPECT_EQ(&emitter->getPropertyTable(), &PointEmitter::classPropertyTable());
	auto value = CSmartPointer<IPropertyData>::adopt(new CPropertyDataVector2d({4.f, 6.f}));
	const std::string name = emitter->getName();
	// Here the short name is the right one, the reverse of loading from a container, where the
	// same name was ignored.
	emitter->setPropertyByName("AccelXRange", value.get());
	// a name no row has sets nothing, not the first row
	emitter->setPropertyByName("AccelerationYRange", value.get());
	// The name is the first row of the table, and would have changed if a failed search had ended
	// up at row 0.
	EXPECT_EQ(emitter->getName(), name);
	EXPECT_TRUE(isSameRange(emitter->getParticleSettings().AccelerationXRange, {4.f, 6.f}));
	EXPECT_TRUE(isSameRange(emitter->getParticleSettings().AccelerationYRange, {0.f, 0.f}));
	// a value of another kind gives zero; the getter answers the setting
	auto number = CSmartPointer<IPropertyData>::adopt(new CPropertyDataFloat(2.f));
	emitter->setPropertyByName("PPSRange", number.get());
	EXPECT_TRUE(isSameRange(emitter->getPPSRange(), {0.f, 0.f}));
	emitter->setPropertyByName("ScaleVariation", number.get());
	const EmitterPropertyTable& table = emitter->getPropertyTable();
	// The value passes through the setter and back out of the getter, so the text proves that a
	// float reached the setting.
	EXPECT_EQ(table[findEmitterPropertyRow(table, "ScaleVariation")].Getter(*emitter)->toString(), "2.000000");
	EXPECT_EQ(table[findEmitterPropertyRow(table, "AccelXRange")].Getter(*emitter)->toString(),
		value->toString());
}

TEST(BaseEmitter, ClonesCopyTheSettingsButNotTheState)
{
	test::CScopedRandom random;
	auto emitter = makePointEmitter();
	emitter->setName("Sparks");
	emitter->setPPSRange({40.f, 40.f});
	emitter->setRadiusRange({3.f, 4.f});
	emitter->getParticleSettings().ColorEnd = irr::video::SColor(0x11223344);
	emitter->setPosition({50.f, 60.f});
	ParticleArray particles(500);
	emitter->setParticles(&particles);
	// At 40 per second a particle costs 25 ms, so this tick makes one and leaves 5 ms. The check
	// below makes sure there is some state the clone could wrongly copy.
	emitter->onTick(30);
	ASSERT_GT(emitter->getAccumulatedTime(), 0.f);

	auto copy = CSmartPointer<CContent>::adopt(emitter->clone());
	auto* point = dynamic_cast<PointEmitter*>(copy.get());
	ASSERT_TRUE(point);
	EXPECT_EQ(point->getContentId(), emitter->getContentId());
	EXPECT_EQ(point->getName(), "Sparks");
	EXPECT_TRUE(isSameRange(point->getPPSRange(), {40.f, 40.f}));
	EXPECT_TRUE(isSameRange(point->getRadiusRange(), {3.f, 4.f}));
	EXPECT_EQ(point->getParticleSettings().ColorEnd.color, 0x11223344u);
	// Position, particle array and accumulated time belong to the running emitter and start afresh
	// in the clone, unlike the settings above.
	EXPECT_TRUE(isSameRange(point->getPosition(), {0.f, 0.f}));
	EXPECT_EQ(point->getParticles(), nullptr);
	EXPECT_EQ(point->getAccumulatedTime(), 0.f);
	// The clone comes with a single reference, the one adopted above; a count carried over from
	// the original would keep it alive for ever.
	EXPECT_EQ(point->getReferenceCount(), 1);
}

TEST(BaseEmitter, ClassesAnswerTheirNamesAndIds)
{
	auto point = makePointEmitter();
	auto rectangle = CSmartPointer<BaseEmitter>::adopt(new RectangleEmitter(ContentId()));
	auto base = CSmartPointer<BaseEmitter>::adopt(new BaseEmitter(ContentId()));
	const struct
	{
		BaseEmitter* Emitter;
		const wchar_t* Name;
		int Id;
	} cases[] = {{base.get(), L"BaseEmitter", 0}, {point.get(), L"PointEmitter", 1}, {rectangle.get(), L"RectangleEmitter", 2}};
	for (const auto& entry : cases) {
		EXPECT_EQ(std::wstring(entry.Emitter->getTypeName()), entry.Name);
		EXPECT_EQ(entry.Emitter->getTypeId(), entry.Id);
		EXPECT_TRUE(entry.Emitter->isKindOf(entry.Id));
		EXPECT_TRUE(entry.Emitter->isKindOf(0));
		// Asks for a sibling: the point emitter is compared with 2, the other two with 1. For the
		// base class this also shows that a base object is not of a derived kind.
		EXPECT_FALSE(entry.Emitter->isKindOf(entry.Id == 1 ? 2 : 1));
		EXPECT_EQ(entry.Emitter->getTypeCode(), ECT_PARTICLE_EMITTER);
		EXPECT_EQ(entry.Emitter->getContentFlags(), 0u);
	}
}

TEST(BaseEmitter, ReadsThePropertiesOfItsElement)
{
	// The name inside Unknown must not be taken, since only blocks directly under the element
	// count. Both of those blocks are read, so the second adds RadiusRange to what the first has
	// set.
	auto reader = test::readerAtFirstElement(R"(<ParticleEmitter Type="PointEmitter">
	<Unknown><Properties><string Name="Name" Value="Inner"/></Properties></Unknown>
	<Properties>
		<string Name="Name" Value="Sparks"/>
		<vector2d Name="PPSRange" Value="20.000000, 30.000000"/>
	</Properties>
	<Properties><vector2d Name="RadiusRange" Value="1.000000, 2.000000"/></Properties>
</ParticleEmitter><After/>)");
	auto emitter = makePointEmitter();
	emitter->loadXml(reader.get());
	EXPECT_EQ(emitter->getName(), "Sparks");
	EXPECT_TRUE(isSameRange(emitter->getPPSRange(), {20.f, 30.f}));
	EXPECT_TRUE(isSameRange(emitter->getRadiusRange(), {1.f, 2.f}));
	// the reading ends on the element's end
	ASSERT_TRUE(reader->read());
	// The very next node is After. A loader that read too little would still be inside the
	// element, and one that read too far would have passed it.
	EXPECT_EQ(reader->getNodeName(), L"After");
}

TEST(EmitterFactory, MakesTheRegisteredClasses)
{
	EmitterFactory* factory = getEmitterFactory();
	ASSERT_TRUE(factory);
	// Repeated calls give the same factory, so classes registered through one pointer are seen
	// through the other.
	EXPECT_EQ(getEmitterFactory(), factory);
	const ContentId id(nullptr, "rain");
	auto point = CSmartPointer<BaseEmitter>::adopt(factory->create(L"PointEmitter", id));
	auto rectangle = CSmartPointer<BaseEmitter>::adopt(factory->create(L"RectangleEmitter", id));
	ASSERT_TRUE(point);
	ASSERT_TRUE(rectangle);
	EXPECT_EQ(point->getTypeId(), PointEmitter::EmitterTypeId);
	EXPECT_EQ(rectangle->getTypeId(), RectangleEmitter::EmitterTypeId);
	EXPECT_EQ(rectangle->getContentId(), id);
	EXPECT_EQ(point->getReferenceCount(), 1);
	// Names are matched with their case, and the base class is not registered; both requests give
	// null.
	EXPECT_EQ(factory->create(L"pointemitter", id), nullptr);
	EXPECT_EQ(factory->create(L"BaseEmitter", id), nullptr);

	// a name taken keeps its first class
	factory->registerEmitter(L"PointEmitter", [](const ContentId& made) -> BaseEmitter* {
		return new RectangleEmitter(made);
	});
	// The factory is shared beyond this test, so a registration that replaced the class would also
	// reach whatever creates emitters afterwards.
	point = CSmartPointer<BaseEmitter>::adopt(factory->create(L"PointEmitter", id));
	EXPECT_EQ(point->getTypeId(), PointEmitter::EmitterTypeId);
}

} // namespace
} // namespace korvix
