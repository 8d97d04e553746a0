# The asset folder of the build: copies of the hand-written files of assets/
# beside the fonts, pictures, atlases and sounds generated from descriptions/,
# and assets.kca packed from it. Everything is in ALL.

# QUELLBAY_ASSETS_CRYPT_KEY: cmake/AssetsCryptKey.cmake, shared with the game.

find_path(QUELLBAY_DEJAVU_FOLDER DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
  DOC "Folder of the DejaVu faces (fonts-dejavu-core)" REQUIRED)

set(ASSET_SOURCE ${PROJECT_SOURCE_DIR}/assets)
set(ASSET_OUTPUT ${CMAKE_BINARY_DIR}/assets)
set(ASSET_WORK ${CMAKE_BINARY_DIR}/content)
set(ASSET_KEY_FILE ${ASSET_WORK}/assets_key.txt CACHE INTERNAL "")
set(DESCRIPTIONS ${CMAKE_CURRENT_SOURCE_DIR}/descriptions)
set(DEJAVU_FACES ${QUELLBAY_DEJAVU_FOLDER}/DejaVuSans.ttf ${QUELLBAY_DEJAVU_FOLDER}/DejaVuSans-Bold.ttf)
# only rewritten when the key changes, so the archive is not packed again for nothing
file(CONFIGURE OUTPUT ${ASSET_KEY_FILE} CONTENT "${QUELLBAY_ASSETS_CRYPT_KEY}" @ONLY)
file(CHMOD ${ASSET_KEY_FILE} PERMISSIONS OWNER_READ OWNER_WRITE)

file(GLOB_RECURSE HAND_WRITTEN CONFIGURE_DEPENDS ${ASSET_SOURCE}/*)

# Each tool writes a folder of its own, emptied first, so that a line taken out
# of a description leaves nothing behind; the asset folder is then put together
# again from them and the hand-written files.
set(FONT_OUT ${ASSET_WORK}/fonts)
set(ATLAS_OUT ${ASSET_WORK}/atlases)
set(SOUND_OUT ${ASSET_WORK}/sounds)
# the fonts hold every character the hand-written texts use
add_custom_command(OUTPUT ${ASSET_WORK}/fonts.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${FONT_OUT}
  COMMAND font_tool ${DESCRIPTIONS}/fonts.txt ${QUELLBAY_DEJAVU_FOLDER} ${ASSET_SOURCE} ${FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/fonts.stamp
  DEPENDS font_tool ${DESCRIPTIONS}/fonts.txt ${DEJAVU_FACES} ${HAND_WRITTEN}
  COMMENT "Rendering the fonts" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/pictures.txt
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ASSET_WORK}/pictures
  COMMAND art_tool ${DESCRIPTIONS}/art.txt ${DESCRIPTIONS}/palette.txt ${QUELLBAY_DEJAVU_FOLDER}
    ${ASSET_WORK}/pictures ${ASSET_WORK}/pictures.txt
  DEPENDS art_tool ${DESCRIPTIONS}/art.txt ${DESCRIPTIONS}/palette.txt ${DEJAVU_FACES}
  COMMENT "Drawing the pictures" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/atlases.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ATLAS_OUT}
  COMMAND atlas_tool ${ASSET_WORK}/pictures.txt ${ATLAS_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/atlases.stamp
  DEPENDS atlas_tool ${ASSET_WORK}/pictures.txt
  COMMENT "Packing the atlases" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/sounds.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SOUND_OUT}
  COMMAND sound_tool ${DESCRIPTIONS}/sounds.txt ${SOUND_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/sounds.stamp
  DEPENDS sound_tool ${DESCRIPTIONS}/sounds.txt
  COMMENT "Synthesising the sounds" VERBATIM)

set(ASSET_PARTS ${ASSET_WORK}/fonts.stamp ${ASSET_WORK}/atlases.stamp ${ASSET_WORK}/sounds.stamp)
add_custom_command(OUTPUT ${ASSET_WORK}/assets.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ASSET_SOURCE} ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FONT_OUT} ${ATLAS_OUT} ${SOUND_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${FONT_OUT} ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${ATLAS_OUT} ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SOUND_OUT} ${ASSET_OUTPUT}
  # the developer reload reads the level scores here: one source, never two copies
  COMMAND ${CMAKE_COMMAND} -E copy ${ASSET_SOURCE}/levels/common/LevelScores.xml ${ASSET_OUTPUT}/scenes/LevelScores.xml
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/assets.stamp
  DEPENDS ${ASSET_PARTS} ${HAND_WRITTEN}
  COMMENT "Putting the asset folder together" VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSET_WORK}/assets.stamp)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.kca
  COMMAND ${CMAKE_COMMAND} -DPACK=$<TARGET_FILE:kca_pack> -DFOLDER=${ASSET_OUTPUT}
    -DARCHIVE=${CMAKE_BINARY_DIR}/assets.kca -DKEY_FILE=${ASSET_KEY_FILE} -P ${CMAKE_CURRENT_SOURCE_DIR}/pack_assets.cmake
  DEPENDS kca_pack ${ASSET_WORK}/assets.stamp ${ASSET_KEY_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/pack_assets.cmake
  COMMENT "Packing assets.kca" VERBATIM)
add_custom_target(assets_archive ALL DEPENDS ${CMAKE_BINARY_DIR}/assets.kca)
add_dependencies(assets_archive assets)
