// Release: every raised and lowered stat back to its base, barrier and
// reflect gone.
#pragma once

template <class Battler>
void ReleaseStats(Battler& b) {
    b.power = b.basePower;
    b.defence = b.baseDefence;
    b.speed = b.baseSpeed;
    b.magicPower = b.baseMagicPower;
    b.magicDefence = b.baseMagicDefence;
    b.powerUp = b.defenceUp = b.speedUp = b.magicPowerUp = b.magicDefenceUp = 0;
    b.powerDown = b.defenceDown = b.speedDown = b.magicPowerDown = b.magicDefenceDown = 0;
    b.barrier = 0;
    b.reflect = 0;
}
