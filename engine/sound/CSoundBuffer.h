#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundData.h"

namespace korvix {

// One OpenAL buffer over decoded data, shared by every copy of a static sound.
class CSoundBuffer : public CRefCounted
{
public:
	explicit CSoundBuffer(CSoundData* data);
	~CSoundBuffer() override;

	// 0 when OpenAL has no format for the data.
	unsigned int getName() const { return Name; }
	CSoundData* getData() const { return Data.get(); }

private:
	unsigned int Name = 0;
	CSmartPointer<CSoundData> Data;
};

} // namespace korvix
